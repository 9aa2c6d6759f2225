#!/usr/bin/env bash
# Installs what the build, the tests and the package checks need (Debian
# packages) and builds everything into build/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUARNEL_BUILD_DIR:-$here/build}

"$here/tools/install_packages.sh"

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
