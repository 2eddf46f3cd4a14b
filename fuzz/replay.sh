#!/usr/bin/env bash
# Runs a harness once over every input in the given folders: the seed corpus and the inputs that once
# broke Morvane. A libFuzzer program given files (not folders) runs each once and changes nothing.
#   replay.sh HARNESS_PROGRAM FOLDER...
set -euo pipefail
program=$1
shift
mapfile -t inputs < <(find -L "$@" -type f 2>/dev/null | sort)
[ ${#inputs[@]} -gt 0 ] || { echo "replay: no inputs in $*" >&2; exit 1; }
"$program" "${inputs[@]}" >/dev/null 2>"${TMPDIR:-/tmp}/replay.$$.log" || {
    cat "${TMPDIR:-/tmp}/replay.$$.log" >&2
    rm -f "${TMPDIR:-/tmp}/replay.$$.log"
    exit 1
}
rm -f "${TMPDIR:-/tmp}/replay.$$.log"
echo "${#inputs[@]} inputs ran"
