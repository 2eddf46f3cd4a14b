# Sourced by the interoperability scripts: a fresh folder that is both HOME and the current folder,
# holding cpmtools formats whose parameters equal catalogue types, and the catalogue itself.
# A script that measures against the system's own diskdefs and Morvane's default catalogue sets
# CPMTOOLS_SYSTEM_FORMATS=1 first: the folder then holds neither (a ./diskdefs replaces the system
# file in cpmtools, a catalogue in the host folder replaces Morvane's).
#
# Debian's cpmtools reaches raw files through libdsk, which guesses the geometry from the file:
# each diskdef names a libdsk format, the 8" one defined in $HOME/.libdskrc. cpmtools reads
# ./diskdefs before the system file. mkfs.cpm writes only the first tracks, so images are made
# full-length (all 0xE5) first.

source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/script_helpers.bash"

require_tools cpmtools mkfs.cpm cpmls cpmcp cpmrm fsck.cpm

CPM_TMP=$(mktemp -d)
trap 'rm -rf "$CPM_TMP"' EXIT
export HOME="$CPM_TMP"
cd "$CPM_TMP"

if [ -z "${CPMTOOLS_SYSTEM_FORMATS:-}" ]; then

cpmtools_home .

# The host folder's catalogue is found first.
printf '%s\r\n' '; catalogue of the interoperability tests' \
    '00E90300 1A00030700F2003F00C00010000200 = 8" SSSD 77x26x128' \
    '00801600 4800040F00C602FF00F00040000200 = 3.5" DSHD 160x18x512' >CPMDisks.txt

fi

# Image length and block size of a format.
cpm_size() { case "$1" in sssd*) echo 256256 ;; dshd) echo 1474560 ;; esac; }
cpm_block() { case "$1" in sssd*) echo 1024 ;; dshd) echo 2048 ;; esac; }

# new_image FORMAT FILE [BYTES]: a formatted, full-length image (BYTES defaults to the format's size).
new_image() {
    blank_image "$2" "${3:-$(cpm_size "$1")}"
    mkfs.cpm -f "$1" "$2" >/dev/null || fail "mkfs.cpm -f $1 $2"
}

# data_file FILE BYTES: reproducible text content of exactly BYTES bytes.
data_file() { head -c "$2" < <(yes "$1 morvane interoperability data") >"$1"; }

# refused_cleanly WHAT FILE REASON: the last command (its exit code in rc, its messages in err)
# ended with 1, not by a signal, and its message names FILE and REASON.
refused_cleanly() {
    expect_eq "$rc" 1 "$1: exit code (a signal death gives 128 and more)"
    grep -qF "$2" <<<"$err" || fail "$1: the message does not name $2: $err"
    grep -qF "$3" <<<"$err" || fail "$1: the message does not give the reason: $err"
}

# fsck_clean FORMAT IMAGE [WHEN]: fsck.cpm finds nothing wrong.
fsck_clean() {
    local out where="fsck.cpm -f $1 $2${3:+ ($3)}"
    out=$(fsck.cpm -n -f "$1" "$2" 2>&1) || fail "$where: $out"
    ! grep -qi error <<<"$out" || fail "$where: $out"
}

# no_leftovers FOLDER: no temporary file of a write remains.
no_leftovers() {
    local left
    left=$(find "$1" -maxdepth 1 -name '.*.part')
    [ -z "$left" ] || fail "temporary files left in $1: $left"
}

# listed_files: the file rows of a `morvane-cli ls` output on stdin (the totals line and the empty
# list's row left out) as "user:NAME records", sorted; a row that does not read so, or whose bytes are
# not its records x 128, as "unexpected row [ROW]".
listed_files() {
    sed '$d' | while IFS= read -r row; do
        [ "$row" != "<No Files>" ] || continue
        if [[ "$row" =~ ^([^ ]+)\ +([0-9]+)\ *\(\ *([0-9,]+)\)\ \ \#([0-9]+)\ +[-R][-A][-S]$ ]] &&
            [ "${BASH_REMATCH[3]//,/}" -eq $((BASH_REMATCH[2] * 128)) ]; then
            echo "${BASH_REMATCH[4]}:${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
        else
            echo "unexpected row [$row]"
        fi
    done | sort
}

# cpmls_files FORMAT IMAGE: the same from cpmls -l: records are the bytes rounded up to whole
# records; no type shows as "NAME.".
cpmls_files() {
    cpmls -f "$1" -l "$2" | awk '
        /^[0-9]+:$/ { user = substr($0, 1, length($0) - 1); next }
        /^-/ { name = toupper($NF); if (name !~ /\./) name = name "."; print user ":" name, int(($2 + 127) / 128) }' |
        sort
}
