#!/usr/bin/env bash
# Debian's package checker on the package `cpack -G DEB` builds: no error, no warning, no override
# that is not used, and every tag overridden with its reason written above the override.
#   lintian.sh PACKAGE_DIR   (the package made by make_package.sh)
set -euo pipefail
packages="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$(ls "$packages"/morvane_*.deb)
# The verdict is read from the report; "N:" lines are the reason lintian shows above an override.
lintian --fail-on none --show-overrides --display-info "$deb" >"$tmp/report" 2>"$tmp/errors" || {
    cat "$tmp/errors" >&2
    fail "lintian did not run"
}
cat "$tmp/report"
faults=$(awk '
    /^N: / { reason = 1; next }
    /^O: / { if (!reason) print "no reason for: " $0; reason = 0; next }
    /^[EW]: / || /^I: .* unused-override / { print }
    { reason = 0 }
' "$tmp/report")
[ -z "$faults" ] || fail "lintian: $faults"
