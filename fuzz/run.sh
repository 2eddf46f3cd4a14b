#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (optimised, in build-fuzz) and runs each.
#   fuzz/run.sh --fixed [HARNESS...]         each harness's own count of inputs (fixed_runs.txt) from a
#                                            fixed seed: the same inputs on every machine, whatever its
#                                            load (the test command runs the same, as fuzz_fixed.NAME)
#   fuzz/run.sh --runs N [HARNESS...]        N inputs each from the fixed seed
#   fuzz/run.sh SECONDS_PER_HARNESS [HARNESS...]   a random search for the given time (fuzz/long_run.sh)
# Every run first replays the committed seed corpus and the kept regression inputs, from a scratch
# copy, so the repository is not changed. An input that breaks a harness is kept in
# build-fuzz/findings/: fix the fault, then commit the input under fuzz/regressions/HARNESS/ so the
# ordinary tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: fuzz/run.sh --fixed | --runs N | SECONDS_PER_HARNESS [HARNESS...]"
mode=$1
case "$mode" in
--fixed) shift ;;
--runs) runs=${2:?$usage}; shift 2 ;;
*) seconds=${1:?$usage}; shift ;;
esac
build=build-fuzz
cxx=${MORVANE_FUZZ_CXX:-clang++-14}
command -v "$cxx" >/dev/null || { echo "fuzz: $cxx is missing (Debian: clang-14 libclang-rt-14-dev)" >&2; exit 1; }
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_SANITIZE=ON \
    -DMORVANE_FUZZ=ON -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_UI=OFF >/dev/null
cmake --build "$build" --target morvane_fuzz_harnesses -j"$(nproc 2>/dev/null || echo 2)" >/dev/null

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for src in fuzz/*_fuzz.cpp; do harnesses+=("$(basename "$src" _fuzz.cpp)"); done
fi

failed=0
for name in "${harnesses[@]}"; do
    case "$mode" in
    --fixed) limit=(-runs="$(awk -v n="$name" '$1 == n { print $2 }' fuzz/fixed_runs.txt)" -seed=1) ;;
    --runs) limit=(-runs="$runs" -seed=1) ;;
    *) limit=(-max_total_time="$seconds") ;;
    esac
    [ "${limit[0]}" != -runs= ] || limit[0]=-runs=1000
    fuzz/run_harness.sh "$build/fuzz/${name}_fuzz" "$name" "$build/findings" "${limit[@]}" || failed=1
done
exit $failed
