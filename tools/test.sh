#!/usr/bin/env bash
# Builds Quarnel and runs the whole test suite: first the fuzz targets
# (clang, sanitizers) replay their corpus, then ctest runs every test, then
# the suite runs again built with the address and undefined-behaviour
# sanitizers and the portable file calls; last the packages are made and
# tried in a scratch root.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUARNEL_BUILD_DIR:-$here/build}
"$here/tools/bootstrap.sh"

# Every C++ file follows the checked-in .clang-format.
(cd "$here" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)

# The system's own headers only behind src/core/SystemFiles, so the program
# builds on a system without them.
"$here/tools/check_posix_headers.sh"

# The .ts files hold every text marked for translation; the German one is complete.
"$here/tools/check_translations.sh"

# The desktop entry and the AppStream data as menus and software centres read them.
desktop-file-validate "$here/data/desktop/org.quarnel_project.Quarnel.desktop"
appstreamcli validate --no-net "$here/data/desktop/org.quarnel_project.Quarnel.metainfo.xml"

# Each fuzz target with its corpus folder.
targets=(archive:hpi zip:zip pcx:pcx unit:unit profile:profile tessary:tessary
         buildset:buildset wine:wine import:import)
fuzz=${QUARNEL_FUZZ_BUILD_DIR:-$here/build-fuzz}
CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -G Ninja -DQUARNEL_FUZZ=ON \
  -DQUARNEL_BUILD_TESTS=OFF -DQUARNEL_BUILD_BENCH=OFF > /dev/null
cmake --build "$fuzz" -j"$(nproc)" --target "${targets[@]/%:*/_fuzz}"
for t in "${targets[@]}"; do
  echo "replaying tests/fuzz/corpus/${t#*:} through ${t%%:*}_fuzz"
  "$fuzz/tests/fuzz/${t%%:*}_fuzz" -runs=0 "$here/tests/fuzz/corpus/${t#*:}" 2>&1 | tail -n 1
done

ctest --test-dir "$build" -j"$(nproc)" --output-on-failure

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# built on the portable Qt file calls, so the suite also passes on them
# without a third build.
# Leak reports from what Qt and fontconfig keep for the process's life are
# suppressed by name, not by turning leak checks off.
asan=${QUARNEL_ASAN_BUILD_DIR:-$here/build-asan}
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE= -DQUARNEL_BUILD_BENCH=OFF \
  -DQUARNEL_PORTABLE_IO=ON -DCMAKE_CXX_FLAGS="$sanitize -O1 -g1" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" > /dev/null
cmake --build "$asan" -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$asan" -j"$(nproc)" --output-on-failure

# The packages, unpacked into a scratch root, and their programs run there.
"$here/tools/check_package.sh" "$build"
