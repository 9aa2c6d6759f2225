#!/usr/bin/env bash
# Builds Quarnel and starts it on a copy of the bundled sample units, so
# nothing the program writes lands in the source tree.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUARNEL_BUILD_DIR:-$here/build}
"$here/tools/bootstrap.sh"
if [ ! -d "$build/sample/Units" ]; then
  mkdir -p "$build/sample"
  cp -r "$here/data/sample/Units" "$build/sample/"
fi
exec "$build/quarnel" --data-dir "$build/sample" "$@"
