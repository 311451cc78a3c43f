#!/usr/bin/env bash
# Runs the mutants of tests/mutants/mutants.txt: for each, a clean copy of the source with that
# one fault, built and tested with the linux preset, and also with the windows preset where the
# table marks the fault as visible only there. Prints KILLED with the tests that failed, or
# SURVIVED with what a player would see, for each, then "N killed, M survived". Exits 1 when any
# mutant survives. The copy lives in a temporary folder; the work tree is never touched.
#
# Usage: scripts/mutants.sh [ID...]   (default: every mutant)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
table="$root/tests/mutants/mutants.txt"

# The table's blocks, one a line: id, file, find, replace, sees, only; separated by \x1f.
rows=$(awk 'BEGIN {sep = "\x1f"}
    /^#/ {next}
    /^$/ {if (id != "") print id sep file sep find sep repl sep sees sep only; id = file = find = repl = sees = only = ""; next}
    /^id: / {id = substr($0, 5)} /^file: / {file = substr($0, 7)} /^find: / {find = substr($0, 7)}
    /^replace: / {repl = substr($0, 10)} /^sees: / {sees = substr($0, 7)} /^only: / {only = substr($0, 7)}
    END {if (id != "") print id sep file sep find sep repl sep sees sep only}' "$table")

selected=()
while IFS=$'\x1f' read -r id _; do
    if [ $# = 0 ] || printf '%s\n' "$@" | grep -qxF "$id"; then
        selected+=("$id")
    fi
done <<<"$rows"
for wanted in "$@"; do
    cut -d$'\x1f' -f1 <<<"$rows" | grep -qxF "$wanted" || { echo "error: no mutant $wanted in $table"; exit 2; }
done

work=$(mktemp -d /tmp/waypoint-mutants.XXXXXX)
trap 'rm -rf "$work"' EXIT
copy="$work/WaypointDistance"
mkdir -p "$copy"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh | tar --null -T - -cf -) |
    tar -C "$copy" -xf -
cd "$copy"

# Replaces the one place of find in file with replace (\n in either is a line break).
mutate() {
    perl -e 'my ($file, $find, $replace) = @ARGV;
        s/\\n/\n/g for ($find, $replace);
        open(my $in, "<", $file) or die "cannot read $file\n";
        local $/; my $text = <$in>; close $in;
        my $count = () = $text =~ /\Q$find\E/g;
        die "the text to replace is found $count times in $file\n" unless $count == 1;
        $text =~ s/\Q$find\E/$replace/;
        open(my $out, ">", $file) or die; print $out $text; close $out;' "$@"
}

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
    [ -z "$failures" ] || { echo "error: the unmutated source fails with the $preset preset: $failures"; exit 2; }
done

killed=0
survived=0
while IFS=$'\x1f' read -r id file find replace sees only; do
    printf '%s\n' "${selected[@]}" | grep -qxF "$id" || continue
    cp "$file" "$work/original"
    mutate "$file" "$find" "$replace" || { echo "error: mutant $id does not apply"; exit 2; }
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
