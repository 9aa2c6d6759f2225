#!/usr/bin/env bash
# Installs the Debian packages the project needs that are missing, as root or
# through sudo: with --for-running only those to build and start the program,
# else also those of the tests and the package checks.
set -euo pipefail

# Build and start: the compiler, CMake and Ninja, Qt (with its platform
# plugins, Qt SVG, which the build mix's drawings need), Qt's translation
# tools (lrelease builds the window's .qm files; CMake finds them through
# qt6-tools-dev) and Qt's own translations, and the archive libraries.
packages=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-svg-dev libgl-dev libzip-dev
          zlib1g-dev libdeflate-dev qt6-l10n-tools qt6-tools-dev qt6-translations-l10n)
if [ "${1:-}" != "--for-running" ]; then
  # The fuzz and sanitizer builds, the format check, a decimal-comma locale,
  # then what checks the desktop metadata and makes and tries the packages.
  packages+=(clang libclang-rt-14-dev clang-format locales
             desktop-file-utils appstream shared-mime-info dpkg-dev file groff-base man-db
             lintian)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
