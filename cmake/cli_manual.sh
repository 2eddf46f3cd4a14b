#!/bin/sh
# Writes the manual page of morvane-cli from its own --help and each verb's --help, so the two
# always say the same. Usage: cli_manual.sh MORVANE_CLI OUTPUT VERSION
set -eu
cli=$1
output=$2
version=$3

# One --help text as man(7) requests. The help's layout: a description line, "Usage: ...", then
# sections ("Options:", ...) of items "  NAME   description" (a long NAME puts its description on
# the next line), then the footer.
to_man() {
    awk -v heading="$1" '
    function esc(s) {
        gsub(/\\/, "\\e", s)
        gsub(/-/, "\\-", s)
        if (s ~ /^[.\x27]/) s = "\\&" s
        return s
    }
    NR == 1 { if (heading != "") print ".SS " esc(heading); print esc($0); next }
    /^Usage: / { sub(/^Usage: /, ""); print ".PP"; print "\\fBUsage:\\fR " esc($0); next }
    /^$/ { section = 0; next }
    /^[A-Z][A-Za-z]*:$/ { section = 1; print ".PP"; print "\\fI" esc($0) "\\fR"; next }
    section && /^      / { sub(/^ +/, ""); print esc($0); next }
    section && /^  [^ ]/ {
        line = substr($0, 3)
        name = line; text = ""
        if (match(line, /  +/)) { name = substr(line, 1, RSTART - 1); text = substr(line, RSTART + RLENGTH) }
        print ".TP"
        print "\\fB" esc(name) "\\fR"
        if (text != "") print esc(text)
        next
    }
    { if (!footer) print ".PP"; footer = 1; print esc($0); print ".br" }
    '
}

help=$("$cli" --help)
verbs=$(printf '%s\n' "$help" | sed -n '/^Subcommands:$/,/^$/p' | awk '/^  [a-z]/ {print $1}')
{
    printf '%s\n' ".TH MORVANE-CLI 1 \"\" \"morvane-cli $version\" \"User Commands\""
    # Generated text: no hyphenation, ragged right, so words and options stay whole.
    printf '%s\n' ".nh" ".ad l"
    printf '%s\n' ".SH NAME"
    printf '%s\n' "morvane-cli \\- show and change raw CP/M disk images from the command line"
    printf '%s\n' ".SH SYNOPSIS"
    printf '%s\n' ".B morvane-cli"
    printf '%s\n' "[\\fIOPTIONS\\fR] \\fIVERB\\fR [\\fIVERB OPTIONS\\fR] [\\fIARGUMENTS\\fR]"
    printf '%s\n' ".SH DESCRIPTION"
    printf '%s\n' "$help" | to_man ""
    printf '%s\n' ".SH VERBS"
    for verb in $verbs; do
        # The footer is the program's and stands above once.
        "$cli" "$verb" --help | sed '/^The program.s options/,$d' | to_man "$verb"
    done
    printf '%s\n' ".SH FILES"
    printf '%s\n' ".TP"
    printf '%s\n' ".I CPMDisks.txt"
    printf '%s\n' "The disk type catalogue, found as \\fBmorvane\\-cli types\\fR says."
    printf '%s\n' ".TP"
    printf '%s\n' ".I diskdefs"
    printf '%s\n' "Disk definitions, read from the places \\fBmorvane\\-cli types\\fR names."
} >"$output.tmp"
mv "$output.tmp" "$output"
