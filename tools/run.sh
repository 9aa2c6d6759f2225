#!/usr/bin/env bash
# Builds the program alone (no tests, benchmarks or fuzz targets, in a build
# folder of its own, so tools/test.sh's build/ keeps everything) and starts it
# on a copy of the bundled sample units, so nothing the program writes lands
# in the source tree.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUARNEL_RUN_BUILD_DIR:-$here/build-run}
"$here/tools/install_packages.sh" --for-running

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_WERROR=$werror \
  -DQUARNEL_BUILD_TESTS=OFF -DQUARNEL_BUILD_BENCH=OFF -DQUARNEL_FUZZ=OFF > /dev/null
cmake --build "$build" -j"$(nproc)" --target quarnel
if [ ! -d "$build/sample/Units" ]; then
  mkdir -p "$build/sample"
  cp -r "$here/data/sample/Units" "$build/sample/"
fi
exec "$build/quarnel" --data-dir "$build/sample" "$@"
