#!/usr/bin/env bash
# Set up a Debian 12 machine, build Morvane, and start it or run every test.
#   ./morvane.sh start   install what is missing, build, start the program
#   ./morvane.sh test    install what is missing, build with sanitizers, run every test (a short fuzzing
#                        run and the package of a Release build among them)
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(g++ make cmake qt6-base-dev libgl-dev fonts-dejavu-core libcli11-dev libdsk4-dev)
# What the program reads at run time: cpmtools' disk definitions (/etc/cpmtools/diskdefs).
RUN_PACKAGES=(cpmtools)
TEST_PACKAGES=(libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils imagemagick desktop-file-utils dpkg-dev
    groff-base lintian clang-14 libclang-rt-14-dev libdsk-utils)

install_missing() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
start)
    install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_BUILD_TESTS=OFF
    cmake --build build -j"$jobs"
    exec ./build/morvane
    ;;
test)
    install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    # One compiler for the tests and the fuzz harnesses (clang: the core is built once, with the
    # fuzzer's coverage); a build folder made by another compiler is made again.
    if [ -f build-test/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++-14$' build-test/CMakeCache.txt; then
        rm -rf build-test
    fi
    cmake -S . -B build-test -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON \
        -DMORVANE_FUZZ=ON
    cmake --build build-test -j"$jobs"
    # Every test, the fixed fuzzing run of every harness (fuzz_fixed.*, the same inputs each time) and
    # the Release package among them; `ctest -LE long` in build-test leaves the long loops out.
    # fuzz/long_run.sh searches at random.
    (cd build-test && ctest --output-on-failure -j"$jobs")
    ;;
*)
    echo "usage: $0 start|test" >&2
    exit 2
    ;;
esac
