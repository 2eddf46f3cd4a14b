#!/usr/bin/env bash
# The package a user builds: a Release build of this tree with GCC (morvane-cli static), without the
# tests, in BUILD_DIR, and its Debian package in BUILD_DIR/package.
#   release_package.sh SOURCE_DIR BUILD_DIR CXX
set -euo pipefail
source_dir=$1 build=$2 cxx=$3
# The test build's own settings (sanitizers, compiler) must not reach this build.
unset CXX CXXFLAGS LDFLAGS ASAN_OPTIONS
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_TESTS=OFF \
    -DCMAKE_CXX_COMPILER="$cxx" >"$build.configure.log" 2>&1 || { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" >"$build.build.log" 2>&1 || {
    tail -50 "$build.build.log" >&2
    exit 1
}
if grep -q "warning:" "$build.build.log"; then
    grep -B2 -A5 "warning:" "$build.build.log" >&2
    echo "FAIL: the Release build has warnings" >&2
    exit 1
fi
exec bash "$(dirname "$(realpath "$0")")/make_package.sh" "$build" "$build/package"
