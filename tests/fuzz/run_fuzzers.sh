#!/usr/bin/env bash
# Runs every fuzzer in BUILD/tests/fuzz for SECONDS each, JOBS of them side by
# side, each from its own growing corpus in BUILD/corpus and the committed
# seeds. A fuzzer's output is printed when it ends; the script fails when any
# fuzzer found a fault.
set -uo pipefail
build=$1 seconds=$2 jobs=$3
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
cd "$build" || exit 1

run_one() {
    local fuzzer=$1 seconds=$2 seeds=$3 name
    name=$(basename "$fuzzer")
    mkdir -p "corpus/$name"
    "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "corpus/$name" "$seeds/$name" >"$name.log" 2>&1
    local status=$?
    echo "== $name (exit $status)"
    cat "$name.log"
    return $status
}
export -f run_one

fuzzers=()
for f in tests/fuzz/fuzz_*; do [ -x "$f" ] && fuzzers+=("$f"); done
[ ${#fuzzers[@]} -gt 0 ] || { echo "no fuzzers in $build/tests/fuzz" >&2; exit 1; }
printf '%s\n' "${fuzzers[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2" "$3" || exit 1' _ {} "$seconds" "$seeds"
