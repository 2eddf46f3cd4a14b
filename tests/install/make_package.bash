# Sourced by the install tests, which define fail(): the Debian package of a build folder.

# make_package BUILD_DIR OUT_DIR: runs `cpack -G DEB` into OUT_DIR and prints the package's path.
make_package() {
    cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" >"$2.log" 2>&1 || {
        cat "$2.log" >&2
        fail "cpack"
    }
    ls "$2"/morvane_*.deb
}
