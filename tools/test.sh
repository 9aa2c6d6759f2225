#!/usr/bin/env bash
# Builds Quarnel and runs the whole test suite.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUARNEL_BUILD_DIR:-$here/build}
"$here/tools/bootstrap.sh"
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure
