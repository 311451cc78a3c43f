#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers and runs each for a while,
# starting from the seed corpus in tests/native/fuzz/corpus; the inputs they find new are kept in
# the build folder. When a fuzzer finds a fault, its input is added to tests/native/fuzz/corpus/<target>/
# as a regression input, to be committed with the mend, and the script exits non-zero.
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
for fuzzer in position_text settings_file; do
    corpus="$build/corpus/$fuzzer"
    mkdir -p "$corpus" "$build/findings"
    echo "=== ${fuzzer}_fuzzer for ${seconds} s"
    log="$build/${fuzzer}.log"
    status=0
    rm -f "$build/findings/${fuzzer}-"*
    "$build/tests/native/fuzz/${fuzzer}_fuzzer" "$corpus" "$root/tests/native/fuzz/corpus/$fuzzer" \
        -max_total_time="$seconds" -max_len=512 -artifact_prefix="$build/findings/${fuzzer}-" \
        -print_final_stats=1 ${FUZZ_SEED:+-seed="$FUZZ_SEED"} >"$log" 2>&1 || status=$?
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    if [ $status != 0 ]; then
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
