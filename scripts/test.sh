#!/usr/bin/env bash
# Sets up the machine, builds every preset, checks formatting and the mutant table, and runs
# every test: unit and heap tests, the unit tests again under the sanitizers, a short fuzzing
# run, and the Windows DLL's checks and end-to-end scenarios under Wine. Exits non-zero when any
# step fails.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
cd "$root"

set_up_machine || exit 1

failures=()
passed=0
step() {
    local name=$1
    shift
    echo "=== $name"
    if "$@"; then
        passed=$((passed + 1))
    else
        failures+=("$name")
    fi
}

step "formatting" bash -c 'find src tests tools -name "*.cpp" -o -name "*.h" | sort | xargs clang-format --dry-run --Werror'
step "mutant table" bash scripts/mutants.sh --check
step "linux build" build_preset linux
step "linux tests" ctest --preset linux
step "sanitizer build" build_preset linux-asan
step "sanitizer tests" ctest --preset linux-asan
step "fuzzing" env FUZZ_SEED=20261211 bash scripts/fuzz.sh 15
step "windows build" build_preset windows
step "windows tests" ctest --preset windows

[ ${#failures[@]} = 0 ] || echo "FAILED: ${failures[*]}"
echo "steps: $passed passed, ${#failures[@]} failed"
[ ${#failures[@]} = 0 ]
