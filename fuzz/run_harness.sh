#!/usr/bin/env bash
# Runs one libFuzzer harness from a scratch copy of its seed corpus and kept regression inputs, so
# the repository is not changed. An input that breaks it is kept in FINDINGS/NAME/, its log in
# FINDINGS/NAME.log: fix the fault, then commit the input under fuzz/regressions/NAME/.
#   run_harness.sh HARNESS_PROGRAM NAME FINDINGS LIBFUZZER_OPTION...   (-runs=N -seed=1, -max_total_time=S)
set -euo pipefail
program=$1 name=$2 findings=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings/$name"
cp "$here/corpus/$name"/* "$scratch/" 2>/dev/null || true
cp "$here/regressions/$name"/* "$scratch/" 2>/dev/null || true
log="$findings/$name.log"
# Leaks are reported by the ordinary sanitizer build; here they would only slow the search.
# The timeout is for a hung input, far above any input's time on a loaded machine.
if ASAN_OPTIONS=detect_leaks=0 "$program" "$scratch" "$@" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name/" >"$log" 2>&1; then
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $name: ${executed:-?} inputs, nothing found"
else
    echo "fuzz: $name: FOUND a fault; the input is in $findings/$name/, the log in $log" >&2
    grep -E "ERROR|broken|SUMMARY" "$log" | head -5 >&2 || true
    exit 1
fi
