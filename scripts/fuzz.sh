#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers and runs each for a while,
# starting from the seed corpus in tests/native/fuzz/corpus; the inputs they find new are kept in
# the build folder. Each fuzzer first runs the empty input and every committed input: a failure
# there is no new input's fault, so it names the failed check, keeps nothing and exits non-zero.
# When fuzzing then finds a fault, its input is added to tests/native/fuzz/corpus/<target>/ as a
# regression input, to be committed with the mend, and the script exits non-zero.
#
# Usage: scripts/fuzz.sh [SECONDS_EACH]   (default 60)
# FUZZ_SEED=N fixes libFuzzer's random seed, so that a run can be repeated; by default each run
# picks its own.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
seconds=${1:-60}
cd "$root"
set_up_machine
build_preset linux-fuzz

build="$root/build/linux-fuzz"
empty="$build/empty-input"
: >"$empty"

# Runs the fuzzer on the empty input and on each committed input, one at a time, so that a failure
# names its input; the fuzzer's own checks print "failed check: WHAT".
check_known_inputs() {
    local fuzzer=$1 log=$2 input why
    for input in "$empty" "$root/tests/native/fuzz/corpus/$fuzzer/"*; do
        "$build/tests/native/fuzz/${fuzzer}_fuzzer" "$input" >"$log" 2>&1 && continue
        grep '^failed check: ' "$log" || tail -n 40 "$log"
        case $(basename "$input") in
        found-*) why="the fault this regression input was kept for is back" ;;
        *) why="the fuzzer's own setup is broken, or an intended change needs the fuzzer changed with it" ;;
        esac
        echo "FAILED: ${fuzzer}_fuzzer fails on ${input#"$root"/}, no new input: $why; nothing is kept in the corpus"
        exit 1
    done
}

for fuzzer in position_text settings_file; do
    corpus="$build/corpus/$fuzzer"
    mkdir -p "$corpus" "$build/findings"
    log="$build/${fuzzer}.log"
    check_known_inputs "$fuzzer" "$log"
    echo "=== ${fuzzer}_fuzzer for ${seconds} s"
    status=0
    rm -f "$build/findings/${fuzzer}-"*
    "$build/tests/native/fuzz/${fuzzer}_fuzzer" "$corpus" "$root/tests/native/fuzz/corpus/$fuzzer" \
        -max_total_time="$seconds" -max_len=512 -artifact_prefix="$build/findings/${fuzzer}-" \
        -print_final_stats=1 ${FUZZ_SEED:+-seed="$FUZZ_SEED"} >"$log" 2>&1 || status=$?
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    if [ $status != 0 ]; then
        grep '^failed check: ' "$log" || true
        tail -n 40 "$log"
        for finding in "$build/findings/${fuzzer}-"*; do
            [ -f "$finding" ] || continue
            kept="tests/native/fuzz/corpus/$fuzzer/found-$(sha1sum "$finding" | cut -c1-16)"
            cp "$finding" "$root/$kept"
            echo "kept as a regression input: $kept (commit it with a one-line note on the fault)"
        done
        echo "FAILED: ${fuzzer}_fuzzer found a fault"
        exit 1
    fi
done
