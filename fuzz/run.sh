#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each.
#   fuzz/run.sh --fixed [HARNESS...]         each harness's own count of inputs from a fixed seed:
#                                            the same inputs on every machine, whatever its load
#                                            (the test command's run)
#   fuzz/run.sh --runs N [HARNESS...]        N inputs each from the fixed seed
#   fuzz/run.sh SECONDS_PER_HARNESS [HARNESS...]   a random search for the given time (fuzz/long_run.sh)
# Every run first replays the committed seed corpus and the kept regression inputs, from a scratch
# copy, so the repository is not changed. An input that breaks a harness is kept in
# build-fuzz/findings/: fix the fault, then commit the input under fuzz/regressions/HARNESS/ so the
# ordinary tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: fuzz/run.sh --fixed | --runs N | SECONDS_PER_HARNESS [HARNESS...]"
# Inputs per harness in the fixed run: some seconds each on an idle machine of two cores (a harness
# that opens and scores whole images runs far fewer inputs a second than one that reads a line).
declare -A fixedRuns=([catalogue]=20000 [diskdefs]=20000 [format_memory]=20000 [designer]=10000 [image]=3000 [import]=2000 [detect]=500 [container_check]=100000)
runs=
if [ "${1:-}" = "--fixed" ]; then
    runs=fixed
    shift
elif [ "${1:-}" = "--runs" ]; then
    runs=${2:?$usage}
    shift 2
else
    seconds=${1:?$usage}
    shift
fi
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
    if [ "$runs" = fixed ]; then
        limit=(-runs="${fixedRuns[$name]:-1000}" -seed=1)
    elif [ -n "$runs" ]; then
        limit=(-runs="$runs" -seed=1)
    else
        limit=(-max_total_time="$seconds")
    fi
    log="$build/findings/$name.log"
    # Leaks are reported by the ordinary sanitizer build; here they would only slow the search.
    # The timeout is for a hung input, far above any input's time on a loaded machine.
    if ASAN_OPTIONS=detect_leaks=0 "$build/${name}_fuzz" "$scratch/$name" "${limit[@]}" -timeout=60 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1; then
        executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz: $name: ${executed:-?} inputs, nothing found"
    else
        failed=1
        echo "fuzz: $name: FOUND a fault; the input is in $findings/, the log in $log" >&2
        grep -E "ERROR|broken|SUMMARY" "$log" | head -5 >&2 || true
    fi
done
exit $failed
