#!/usr/bin/env bash
# Set up a Debian 12 machine, build Morvane, and start it or run every test.
#   ./morvane.sh start   install what is missing, build, start the program
#   ./morvane.sh test    install what is missing, build with sanitizers, run every test and a short fuzzing run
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
    cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON
    cmake --build build-test -j"$jobs"
    (cd build-test && ctest --output-on-failure -j"$jobs")
    # A fixed fuzzing run of every harness (the same inputs each time); fuzz/long_run.sh searches at random.
    fuzz/run.sh --fixed
    ;;
*)
    echo "usage: $0 start|test" >&2
    exit 2
    ;;
esac
