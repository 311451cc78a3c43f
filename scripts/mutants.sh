#!/usr/bin/env bash
# Runs the mutants of tools/mutants/mutants.txt: for each, a clean copy of the source with that
# one fault, built and tested with the linux preset, and also with the windows preset where the
# table marks the fault as visible only there. Prints KILLED with the tests that failed, or
# SURVIVED with what a player would see, for each, then "N killed, M survived". A mutant is
# killed by a test, never by the compiler: a row whose mutant does not build is a defect of the
# table, printed as DOES NOT BUILD with the build's first errors. The one exception is a row whose
# check is the link, killed when the build fails naming the row's symbol. Exits 1 when any mutant
# survives or does not build. The copy lives in a temporary folder; the work tree is never
# touched.
#
# With --check it builds nothing: it checks that every row's text is found exactly once in its
# file, so that a rename that orphans a row fails, naming the row, and that a row whose check is
# the link names its symbol and its reason. scripts/test.sh runs it.
#
# Usage: scripts/mutants.sh [ID...]   (default: every mutant)
#        scripts/mutants.sh --check
set -euo pipefail
source "$(dirname "$0")/lib.sh"
table="$root/tools/mutants/mutants.txt"
rows=$(read_blocks "$table" id file find replace sees only check)

# The symbol of a row whose check is the link ("link SYMBOL: REASON"); nothing for any other row.
link_symbol() {
    if [[ $1 =~ ^link\ ([^\ :]+):\ .+ ]]; then
        echo "${BASH_REMATCH[1]}"
    fi
}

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
    while IFS=$'\x1f' read -r id file find _ _ only check; do
        count=$((count + 1))
        problem=$(cd "$root" && mutate --dry-run "$file" "$find" "" 2>&1) || fail "mutant $id: $problem"
        if [ -n "$check" ] && { [ -z "$(link_symbol "$check")" ] || [ "$only" != windows ]; }; then
            fail "mutant $id: a check other than the link's, \"link SYMBOL: REASON\" on a windows row: $check"
        fi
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

# Builds the given targets of a preset in the copy, every one where none is given; fails when the
# build does, its output then in $work/build.log. (lib.sh's build_preset builds the work tree.)
build() {
    local preset=$1 targets=()
    shift
    [ $# = 0 ] || targets=(--target "$@")
    cmake --build --preset "$preset" "${targets[@]}" >"$work/build.log" 2>&1
}

# Builds a preset and runs its tests; prints the names of the tests that failed. Fails, running
# no test, when the build fails.
linux_targets=(unit_tests heap_tests)
run_tests() {
    local preset=$1 targets=()
    [ "$preset" = linux ] && targets=("${linux_targets[@]}")
    build "$preset" "${targets[@]}" || return 1
    ctest --preset "$preset" --timeout 120 -E package_rebuilds_byte_for_byte >"$work/ctest.log" 2>&1 || true
    sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$work/ctest.log" | tr '\n' ' '
}

echo "Building the unmutated copy..."
need_windows=0
while IFS=$'\x1f' read -r id _ _ _ _ only _; do
    printf '%s\n' "${selected[@]}" | grep -qxF "$id" && [ "$only" = windows ] && need_windows=1
done <<<"$rows"
presets=(linux)
[ $need_windows = 1 ] && presets+=(windows)
for preset in "${presets[@]}"; do
    cmake --preset "$preset" >/dev/null
    failures=$(run_tests "$preset") || die "the unmutated source does not build with the $preset preset"
    [ -z "$failures" ] || die "the unmutated source fails with the $preset preset: $failures"
done

killed=0
survived=0
unbuilt=()
while IFS=$'\x1f' read -r id file find replace sees only check; do
    printf '%s\n' "${selected[@]}" | grep -qxF "$id" || continue
    symbol=$(link_symbol "$check")
    cp "$file" "$work/original"
    mutate "$file" "$find" "$replace" || die "mutant $id does not apply"
    built=1
    refused=0
    failures=$(run_tests linux) || built=0
    # A row whose check is the link is linked first on its own: the plugin's link, not another
    # program's or the compiler, must be the one that fails.
    if [ $built = 1 ] && [ -n "$symbol" ]; then
        build windows WaypointDistance || { built=0; refused=1; }
    fi
    if [ $built = 1 ] && [ "$only" = windows ]; then
        more=$(run_tests windows) || built=0
        failures+=$more
    fi
    cp "$work/original" "$file"
    if [ $refused = 1 ] && grep -qF -- "$symbol" "$work/build.log"; then
        killed=$((killed + 1))
        echo "KILLED   $id: the link, which refuses $symbol"
    elif [ $built = 0 ]; then
        unbuilt+=("$id")
        echo "DOES NOT BUILD $id: no test ran, so the row proves nothing; the build said:"
        grep -m 3 -E 'error|undefined' "$work/build.log" | sed 's/^/    /' || true
    elif [ -n "$failures" ]; then
        killed=$((killed + 1))
        echo "KILLED   $id: $failures"
    else
        survived=$((survived + 1))
        echo "SURVIVED $id: $sees"
    fi
done <<<"$rows"

if [ ${#unbuilt[@]} = 0 ]; then
    echo "$killed killed, $survived survived"
else
    echo "$killed killed, $survived survived, ${#unbuilt[@]} do not build: ${unbuilt[*]}"
fi
[ $survived = 0 ] && [ ${#unbuilt[@]} = 0 ]
