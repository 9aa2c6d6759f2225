# Writes the Debian changelog of the package from CHANGELOG.md.
#   cmake -DIN=CHANGELOG.md -DOUT=changelog -DPACKAGE=quarnel -DVERSION=1.1.0
#         -DMAINTAINER="Name <mail>" -P DebianChangelog.cmake
# Each "## VERSION (YYYY-MM-DD)" heading becomes one entry, each "- " item
# one "  * " line, and its indented lines go on below it.

# The day of the week (0 = Sunday) by Sakamoto's method, so the date needs
# no locale-dependent tool.
function(weekday year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR result "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(${out} ${result} PARENT_SCOPE)
endfunction()

set(day_names Sun Mon Tue Wed Thu Fri Sat)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(text "")
set(open_entry "")
set(first_version "")

macro(close_entry)
  if(open_entry)
    string(APPEND text "\n -- ${MAINTAINER}  ${open_entry}\n")
    set(open_entry "")
  endif()
endmacro()

file(STRINGS "${IN}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    close_entry()
    set(version ${CMAKE_MATCH_1})
    set(y ${CMAKE_MATCH_2})
    set(dd ${CMAKE_MATCH_4})
    # Without the leading zero; a replace also resets CMAKE_MATCH_*.
    string(REGEX REPLACE "^0" "" m "${CMAKE_MATCH_3}")
    string(REGEX REPLACE "^0" "" d "${dd}")
    weekday(${y} ${m} ${d} wd)
    list(GET day_names ${wd} day_name)
    math(EXPR mi "${m} - 1")
    list(GET month_names ${mi} month_name)
    if(text)
      string(APPEND text "\n")
    endif()
    string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
    set(open_entry "${day_name}, ${dd} ${month_name} ${y} 00:00:00 +0000")
    if(NOT first_version)
      set(first_version ${version})
    endif()
  elseif(open_entry AND line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(open_entry AND line MATCHES "^  (.+)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  elseif(open_entry AND NOT line STREQUAL "")
    message(FATAL_ERROR "${IN}: not an item nor its continuation: ${line}")
  endif()
endforeach()
close_entry()

# The package says its version from the changelog's top entry.
if(NOT first_version STREQUAL VERSION)
  message(FATAL_ERROR "${IN}: the newest release is '${first_version}', not ${VERSION}")
endif()
file(WRITE "${OUT}" "${text}")
