#!/usr/bin/env bash
# Builds Quarnel and runs the whole test suite: first the fuzz targets
# (clang, sanitizers) replay their corpus, then ctest runs every test; last
# the packages are made and tried in a scratch root.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUARNEL_BUILD_DIR:-$here/build}
"$here/tools/bootstrap.sh"

# Every C++ file follows the checked-in .clang-format.
(cd "$here" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)

# The desktop entry and the AppStream data as menus and software centres read them.
desktop-file-validate "$here/data/desktop/org.quarnel_project.Quarnel.desktop"
appstreamcli validate --no-net "$here/data/desktop/org.quarnel_project.Quarnel.metainfo.xml"

fuzz=${QUARNEL_FUZZ_BUILD_DIR:-$here/build-fuzz}
CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -G Ninja -DQUARNEL_FUZZ=ON \
  -DQUARNEL_BUILD_TESTS=OFF -DQUARNEL_BUILD_BENCH=OFF > /dev/null
cmake --build "$fuzz" -j"$(nproc)" --target archive_fuzz zip_fuzz
"$fuzz/tests/fuzz/archive_fuzz" -runs=0 "$here/tests/fuzz/corpus/hpi" 2>&1 | tail -n 2
"$fuzz/tests/fuzz/zip_fuzz" -runs=0 "$here/tests/fuzz/corpus/zip" 2>&1 | tail -n 2

ctest --test-dir "$build" -j"$(nproc)" --output-on-failure

# The packages, unpacked into a scratch root, and their programs run there.
"$here/tools/check_package.sh" "$build"
