#!/usr/bin/env bash
# Runs the mutants of tools/mutants/mutants.txt: for each, a clean copy of the source with that
# one fault, built and tested with the linux preset, and also with the windows preset where the
# table marks the fault as visible only there. Prints KILLED with the tests that failed, or
# SURVIVED with what a player would see, for each, then "N killed, M survived". Exits 1 when any
# mutant survives. The copy lives in a temporary folder; the work tree is never touched.
#
# With --check it builds nothing: it checks that every row's text is found exactly once in its
# file, so that a rename that orphans a row fails, naming the row. scripts/test.sh runs it.
#
# Usage: scripts/mutants.sh [ID...]   (default: every mutant)
#        scripts/mutants.sh --check
set -euo pipefail
source "$(dirname "$0")/lib.sh"
table="$root/tools/mutants/mutants.txt"
rows=$(read_blocks "$table" id file find replace sees only)

# Replaces the one place of find in file with replace (\n in either is a line break); with
# --dry-run, only checks that there is exactly one.
mutate() {
    perl -e 'my $dry = $ARGV[0] eq "--dry-run" && shift;
        my ($file, $find, $replace) = @ARGV;
        s/\\n/\n/g for ($find, $replace);
        open(my $in, "<", $file) or die "cannot read $file\n";
        local $/; my $text = <$in>; close $in;
        my $count = () = $text =~ /\Q$find\E/g;
        die "its text is found $count times in $file, not once\n" unless $count == 1;
        exit 0 if $dry;
        $text =~ s/\Q$find\E/$replace/;
        open(my $out, ">", $file) or die; print $out $text; close $out;' -- "$@"
}

if [ "${1:-}" = --check ]; then
    count=0
    while IFS=$'\x1f' read -r id file find _; do
        count=$((count + 1))
        problem=$(cd "$root" && mutate --dry-run "$file" "$find" "" 2>&1) || fail "mutant $id: $problem"
    done <<<"$rows"
    checks_done "mutant table OK: each of its $count rows matches its source text exactly once"
fi

selected=()
while IFS=$'\x1f' read -r id _; do
    if [ $# = 0 ] || printf '%s\n' "$@" | grep -qxF "$id"; then
        selected+=("$id")
    fi
done <<<"$rows"
for wanted in "$@"; do
    cut -d$'\x1f' -f1 <<<"$rows" | grep -qxF "$wanted" || die "no mutant $wanted in $table"
done

work=$(mktemp -d /tmp/waypoint-mutants.XXXXXX)
trap 'rm -rf "$work"' EXIT
copy="$work/WaypointDistance"
mkdir -p "$copy"
copy_work_tree "$root" "$copy"
cd "$copy"

# Builds a preset and runs its tests; prints the names of the tests that failed, or "the build".
linux_targets=(--target unit_tests heap_tests)
run_tests() {
    local preset=$1 targets=()
    [ "$preset" = linux ] && targets=("${linux_targets[@]}")
    if ! cmake --build --preset "$preset" "${targets[@]}" >"$work/build.log" 2>&1; then
        echo "the build"
        return
    fi
    ctest --preset "$preset" --timeout 120 -E package_rebuilds_byte_for_byte >"$work/ctest.log" 2>&1 || true
    sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$work/ctest.log" | tr '\n' ' '
}

echo "Building the unmutated copy..."
need_windows=0
while IFS=$'\x1f' read -r id _ _ _ _ only; do
    printf '%s\n' "${selected[@]}" | grep -qxF "$id" && [ "$only" = windows ] && need_windows=1
done <<<"$rows"
presets=(linux)
[ $need_windows = 1 ] && presets+=(windows)
for preset in "${presets[@]}"; do
    cmake --preset "$preset" >/dev/null
    failures=$(run_tests "$preset")
    [ -z "$failures" ] || die "the unmutated source fails with the $preset preset: $failures"
done

killed=0
survived=0
while IFS=$'\x1f' read -r id file find replace sees only; do
    printf '%s\n' "${selected[@]}" | grep -qxF "$id" || continue
    cp "$file" "$work/original"
    mutate "$file" "$find" "$replace" || die "mutant $id does not apply"
    failures=$(run_tests linux)
    if [ "$only" = windows ]; then
        failures+=$(run_tests windows)
    fi
    cp "$work/original" "$file"
    if [ -n "$failures" ]; then
        killed=$((killed + 1))
        echo "KILLED   $id: $failures"
    else
        survived=$((survived + 1))
        echo "SURVIVED $id: $sees"
    fi
done <<<"$rows"

echo "$killed killed, $survived survived"
[ $survived = 0 ]
