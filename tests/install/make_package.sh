#!/usr/bin/env bash
# The Debian package of a build folder: `cpack -G DEB` into OUT_DIR (emptied first), made once per
# test run for the package tests to share.
#   make_package.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
}
ls "$out"/morvane_*.deb
