#!/usr/bin/env bash
# The manual page of morvane-cli says what --help says: every verb with its usage and options, and
# it renders without warnings.
#   cli_manual.sh MORVANE_CLI MANUAL_PAGE
set -euo pipefail
cli="$1"
page="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }

rendered=$(MANWIDTH=200 LC_ALL=C.UTF-8 groff -man -Tascii -ww -P-cbou "$page" 2>"${TMPDIR:-/tmp}/manual.$$.err") ||
    fail "groff failed"
if [ -s "${TMPDIR:-/tmp}/manual.$$.err" ]; then
    cat "${TMPDIR:-/tmp}/manual.$$.err" >&2
    rm -f "${TMPDIR:-/tmp}/manual.$$.err"
    fail "groff warnings"
fi
rm -f "${TMPDIR:-/tmp}/manual.$$.err"
flat=$(tr -s ' \n' '  ' <<<"$rendered")

# Every verb --help lists, and every option and usage line of each verb's own help, in the page.
verbs=$("$cli" --help | sed -n '/^Subcommands:$/,/^$/p' | awk '/^  [a-z]/ {print $1}')
[ -n "$verbs" ] || fail "no verbs found in --help"
for verb in $verbs; do
    "$cli" "$verb" --help | while IFS= read -r line; do
        word=$(awk '{print $1}' <<<"$line")
        case "$word" in
            Usage:) want=$(tr -s ' ' <<<"$line") ;;
            -*) want="${word%%,*}" ;;
            *) continue ;;
        esac
        grep -qF -- "$want" <<<"$flat" || fail "$verb: the page lacks [$want]"
    done
done
# The footer of --help (exit codes) too.
grep -qF "$(tr -s ' \n' '  ' <<<"$("$cli" --help | tail -n1)")" <<<"$flat" || fail "exit codes"
