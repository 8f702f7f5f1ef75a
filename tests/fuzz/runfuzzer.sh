#!/usr/bin/env bash
# Runs one fuzz target for a bounded time on its seed corpus and prints its
# runs per second. By default 30 s with a fixed seed and a fresh working
# corpus, so that a red run repeats; READER_FUZZ_SECONDS=n runs n seconds with
# a random seed and keeps the working corpus between runs. READER_FUZZ_SEED=n
# repeats a randomised run. Fails on a crash, a broken property, a timeout, a
# leak or running out of memory, and names the input that did it.
set -uo pipefail

target=$1
seeds=$2
work=$3
name=$(basename "$target")

if [ -n "${READER_FUZZ_SECONDS:-}" ]; then
    seconds=$READER_FUZZ_SECONDS
    seed=${READER_FUZZ_SEED:-0}
else
    seconds=30
    seed=${READER_FUZZ_SEED:-1}
    rm -rf "$work/corpus"
fi
mkdir -p "$work/corpus" "$work/artifacts"
log=$work/fuzz.log
# The target's files, on a memory file system where there is one; a crash leaves them behind.
tmp=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/reader-$name-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export READER_FUZZ_TMPDIR=$tmp

# One input may take this long (a loaded machine, a deep file); the whole run
# is bounded by libFuzzer itself and, should that hang, by timeout.
timeout --kill-after=30 $((seconds + 300)) \
    "$target" -max_total_time="$seconds" -seed="$seed" -timeout=25 -rss_limit_mb=3072 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$seeds" >"$log" 2>&1
status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
used=$(sed -n 's/^INFO: Seed: //p' "$log" | head -1)

if [ "$status" -ne 0 ]; then
    tail -n 80 "$log"
    echo
    echo "$name FAILED (exit $status) after ${runs:-?} runs, seed ${used:-$seed}; full log: $log"
    for input in $(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log"); do
        echo "reproducer: $input"
        echo "repeat with: $target $input"
    done
    echo "$name: FAILED, see above" >"$work/summary"
    exit 1
fi
echo "$name: ${runs:-?} runs in ${seconds} s, ${rate:-?} runs/s (seed ${used:-$seed})" | tee "$work/summary"
