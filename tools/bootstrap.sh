#!/usr/bin/env bash
# Installs what the build needs (Debian packages) and builds into build/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUARNEL_BUILD_DIR:-$here/build}

# The last row checks the desktop metadata and makes and tries the packages.
packages=(cmake g++ ninja-build pkg-config qt6-base-dev libgl-dev libzip-dev zlib1g-dev
          libdeflate-dev clang libclang-rt-14-dev clang-format locales
          desktop-file-utils appstream shared-mime-info dpkg-dev file groff-base man-db)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# A decimal-comma C library locale, for the tests that number reading
# ignores it. Generating one needs root; elsewhere those tests skip.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  if [ "$(id -u)" -eq 0 ]; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8
  elif sudo -n true 2>/dev/null; then
    sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_WERROR=$werror
cmake --build "$build" -j"$(nproc)"
