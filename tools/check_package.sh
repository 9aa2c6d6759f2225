#!/usr/bin/env bash
# Makes the packages from a build folder and checks them as a user would
# get them: the .deb unpacked into a scratch root (dpkg -x, no root rights
# needed), its programs run there on the installed sample units, its
# metadata validated, its manual pages formatted, lintian's verdict taken;
# the .tar.gz's layout.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${QUARNEL_BUILD_DIR:-$here/build}}
id=org.quarnel_project.Quarnel
version=$(sed -n 's/^project(Quarnel VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")

fail() {
  echo "check_package.sh: $*" >&2
  exit 1
}

log=$(cd "$build" && cpack -G "DEB;TGZ" 2>&1) || fail "cpack failed in $build: $log"
deb=$(ls "$build"/quarnel_"$version"_*.deb)
tgz=$(ls "$build"/quarnel-"$version"-*.tar.gz)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg -x "$deb" "$root"
usr=$root/usr
# What the package holds, to find later whether a run added to it.
installed=$(cd "$root" && find . | sort)

# The layout an installed program relies on.
for f in bin/quarnel bin/quarnel-cli share/quarnel/quarnel-help.html share/quarnel/translations/quarnel_de.qm \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/mime/packages/$id.xml share/icons/hicolor/scalable/apps/$id.svg \
  share/man/man1/quarnel.1.gz share/man/man1/quarnel-cli.1.gz share/doc/quarnel/copyright \
  share/doc/quarnel/changelog.gz share/lintian/overrides/quarnel; do
  [ -f "$usr/$f" ] || fail "$deb lacks /usr/$f"
done
# The licence's text is the system's, which the copyright file names.
[ ! -e "$usr/share/doc/quarnel/LICENSE" ] || fail "$deb has a second licence file"
for size in 16 32 48 64 128 256; do
  [ -f "$usr/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no ${size}px icon"
done
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libqt6widgets6*) ;; *) fail "Depends misses Qt: $depends" ;; esac

# The installed programs, on the installed sample units, without a display.
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
[ "$("$usr/bin/quarnel-cli" --version)" = "quarnel-cli $version" ] || fail "quarnel-cli --version"
units=$("$usr/bin/quarnel-cli" units --data-dir "$usr/share/quarnel/sample")
fbi=$(find "$usr/share/quarnel/sample/Units" -iname '*.fbi' | wc -l)
[ "$(printf '%s\n' "$units" | wc -l)" -eq "$fbi" ] || fail "not all $fbi sample units: $units"
grep -q "$(printf '^5\tARMLEAD\tField Marshal\tARM\tCOMMANDER\t')" <<< "$units" ||
  fail "the sample units read wrongly: $units"
[ "$("$usr/bin/quarnel" --version)" = "quarnel $version" ] || fail "quarnel --version"
"$usr/bin/quarnel" --help | grep -q -- '--data-dir' || fail "quarnel --help"
status=0
bogus=$("$usr/bin/quarnel" --bogus 2>&1 > /dev/null) || status=$?
[ "$status" -eq 2 ] && grep -q "'bogus'" <<< "$bogus" || fail "quarnel --bogus: $status, $bogus"

# A new user's first start of the installed program, through the sample
# choice without a person (QUARNEL_FIRST_START, documented in quarnel(1)):
# it restarts itself with the import on, finds no game, copies the sample
# into a program folder of its own and ends once its main window is up. The
# restarted instance keeps the output open, so this waits for it too.
home=$scratch/home
mkdir -p "$home"
first=$(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" WINEPREFIX="$home/no-wine" \
  QT_QPA_PLATFORM=offscreen QUARNEL_FIRST_START=sample timeout 120 "$usr/bin/quarnel" 2>&1) ||
  fail "the first start failed: $first"
copy=$home/.local/share/quarnel/sample
[ "$(find "$copy/Units" -iname '*.fbi' 2> /dev/null | wc -l)" -eq "$fbi" ] ||
  fail "the first start did not copy the $fbi sample units to $copy: $first"
grep -qx "ProgramFolder=$copy/" "$home/.config/quarnel/quarnel.ini" ||
  fail "the first start did not remember $copy: $(cat "$home/.config/quarnel/quarnel.ini")"
# The CLI takes the same program folder when --data-dir is left out.
units=$(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" "$usr/bin/quarnel-cli" units)
[ "$(printf '%s\n' "$units" | wc -l)" -eq "$fbi" ] || fail "quarnel-cli units after the first start: $units"
# No run has left a file beside the executable or anywhere in the package.
added=$(diff <(printf '%s\n' "$installed") <(cd "$root" && find . | sort) | sed -n 's/^> //p')
[ -z "$added" ] || fail "the runs created files in the installation: $added"

# The metadata as menus, software centres and file managers read it.
desktop-file-validate "$usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" > /dev/null
mkdir -p "$scratch/mime/packages"
cp "$usr/share/mime/packages/$id.xml" "$scratch/mime/packages/"
update-mime-database "$scratch/mime" 2> /dev/null # it notes that the folder is not searched
grep -q 'application/x-tessary-profile:\*\.tsy' "$scratch/mime/globs2" || fail "*.tsy not registered"
if grep -q 'text/plain' "$usr/share/applications/$id.desktop"; then
  fail "the desktop entry claims plain text"
fi
# Docks match the window by its X class, which is the program's name.
grep -qx 'StartupWMClass=quarnel' "$usr/share/applications/$id.desktop" ||
  fail "the desktop entry has no StartupWMClass=quarnel"

# The changelog reads as Debian's and its top entry is this version.
gzip -dc "$usr/share/doc/quarnel/changelog.gz" > "$scratch/changelog"
logged=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
[ "$logged" = "$version" ] || fail "the changelog's newest version is $logged, not $version"

# lintian: no error and no warning but those overridden, each override with
# a comment line of why above it, and no override left that matches nothing.
overrides=$here/data/desktop/lintian-overrides
awk '/^#/ { why = 1; next } /^[[:space:]]*$/ { next }
     !why { print FILENAME ":" NR ": override without a comment of why: " $0; bad = 1 }
     { why = 0 } END { exit bad }' "$overrides" >&2 || fail "lintian overrides without a reason"
verdict=$(lintian --fail-on error,warning --display-info --show-overrides "$deb" 2>&1) ||
  fail "lintian: $verdict"
if grep -E '^[EW]: |unused-override|mismatched-override' <<< "$verdict"; then
  fail "lintian finds the above"
fi

# Both manual pages format without a warning.
for page in quarnel quarnel-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings=all "$usr/share/man/man1/$page.1.gz" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$page.1.gz: $warnings"
done

# The tarball: the same tree below one folder, so it runs where it is unpacked.
top=$(basename "$tgz" .tar.gz)
listing=$(tar tzf "$tgz")
for f in bin/quarnel bin/quarnel-cli share/quarnel/quarnel-help.html share/quarnel/translations/quarnel_de.qm \
  share/man/man1/quarnel.1.gz; do
  # A here-string, not a pipe: grep -q stops early, and under pipefail the
  # writer's SIGPIPE would read as a missing file.
  grep -qx "$top/$f" <<< "$listing" || fail "$tgz lacks $top/$f"
done
echo "check_package.sh: $(basename "$deb") and $(basename "$tgz") are good"
