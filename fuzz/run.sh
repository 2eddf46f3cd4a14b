#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a bounded time.
#   fuzz/run.sh SECONDS_PER_HARNESS [HARNESS...]   (default: every harness)
# Each run starts from the committed seed corpus and the kept regression inputs, in a scratch copy,
# so the repository is not changed. An input that breaks a harness is kept in build-fuzz/findings/:
# fix the fault, then commit the input under fuzz/regressions/HARNESS/ so the ordinary tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS_PER_HARNESS [HARNESS...]}
shift
build=build-fuzz
cxx=${MORVANE_FUZZ_CXX:-clang++-14}
command -v "$cxx" >/dev/null || { echo "fuzz: $cxx is missing (Debian: clang-14 libclang-rt-14-dev)" >&2; exit 1; }
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" >/dev/null

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for src in fuzz/*_fuzz.cpp; do harnesses+=("$(basename "$src" _fuzz.cpp)"); done
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
for name in "${harnesses[@]}"; do
    findings="$build/findings/$name"
    mkdir -p "$scratch/$name" "$findings"
    cp fuzz/corpus/"$name"/* "$scratch/$name/" 2>/dev/null || true
    cp fuzz/regressions/"$name"/* "$scratch/$name/" 2>/dev/null || true
    log="$build/findings/$name.log"
    # Leaks are reported by the ordinary sanitizer build; here they would only slow the search.
    if ASAN_OPTIONS=detect_leaks=0 "$build/${name}_fuzz" "$scratch/$name" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz: $name: ${runs:-?} inputs in ${seconds}s, nothing found"
    else
        failed=1
        echo "fuzz: $name: FOUND a fault; the input is in $findings/, the log in $log" >&2
        grep -E "ERROR|broken|SUMMARY" "$log" | head -5 >&2 || true
    fi
done
exit $failed
