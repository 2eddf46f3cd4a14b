# Sourced by the interoperability and end-to-end scripts: what they all do alike. A script that uses
# run sets cli (morvane-cli's path) first.

script_helpers_folder=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_eq() { [ "$1" == "$2" ] || fail "$3: expected [$2], got [$1]"; }

# require_tools PACKAGES TOOL...: fails naming the first TOOL missing and the PACKAGES that bring it.
require_tools() {
    local packages=$1 tool
    shift
    for tool; do
        command -v "$tool" >/dev/null || fail "$tool is missing: run ./morvane.sh test, which installs $packages"
    done
}
# skip_without_tools TOOL...: skips the script (exit 77) when a tool is missing: the checks need
# libdsk's own tools, which the project does not insist on.
skip_without_tools() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (Debian: cpmtools, libdsk-utils)"; exit 77; }
    done
}

# run ARGS...: runs morvane-cli; sets out (its output), err (its messages) and rc (its exit code).
# The messages go through a file of their own outside the current folder, which a check may list.
run() {
    local messages
    messages=$(mktemp)
    out=$("$cli" "$@" 2>"$messages") && rc=0 || rc=$?
    err=$(<"$messages")
    rm -f "$messages"
}

# blank_image FILE BYTES: a file of BYTES bytes of 0xE5, a blank disk's byte.
blank_image() { head -c "$2" /dev/zero | tr '\0' '\345' >"$1"; }

# cpmtools_home FOLDER: cpmtools formats whose parameters equal catalogue types (sssd0 and sssd6, the
# 8" SSSD type stored without skew and at skew 6; dshd, the 1.44 MB type with DSM 710, so 16-bit block
# pointers) in FOLDER/diskdefs, which cpmtools run there reads before the system's; and libdsk's 8"
# geometry (IBM 3740), which those diskdefs name, in FOLDER/.libdskrc, read when FOLDER is HOME.
# Debian's cpmtools reaches raw files through libdsk, which would otherwise guess the geometry.
cpmtools_home() {
    cp "$script_helpers_folder/ibm3740.libdskrc" "$1/.libdskrc"
    cp "$script_helpers_folder/catalogue_types.diskdefs" "$1/diskdefs"
}
