#!/usr/bin/env bash
# Plays a scenario as scripts/run.sh does, and fails when the picture of its last frame differs
# by a byte from a kept one, naming the command that makes the kept one again, or when what the
# README's caption of the kept picture says of the label and the character is not what the last
# frame shows.
#
# Usage: picture_matches.sh BUILD_DIR SCENARIO PICTURE
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
build=$(realpath "$1")
scenario=$(realpath "$2")
kept=$(realpath -m "$3")
shown=${kept#"$root"/}
name=$(basename "$scenario" .txt)
readme="$root/README.md"

# Whether an awk expression of numbers holds.
holds() {
    awk "BEGIN {exit !($1)}"
}

# Whether VALUE lies above BOUND when WORD is the word for greater, below it otherwise.
#   beyond VALUE WORD GREATER BOUND
beyond() {
    if [ "$2" = "$3" ]; then holds "$1 > $4"; else holds "$1 < $4"; fi
}

# What the caption says, in the shapes of its statements: what the label reads, where it was
# moved from its default place or which corner it is near (a screen's position grows right and
# down), its size, and where the character stands.
statements='read(s|ing) [0-9]+\.[0-9] m|moved (down|up) and (right|left)|near the (top|bottom)-(left|right) corner|the (largest|smallest) size|on the waypoint, [0-9.]+ m above'

# Whether the last frame's values (read by check_caption) show what a statement says.
shows() {
    local words=$1 vertical horizontal corner height cx cy cz
    case $words in
    read*) [ "${words#* }" = "$text" ] ;;
    moved*)
        read -r _ vertical _ horizontal <<<"$words"
        beyond "$y" "$vertical" down "$default_y" && beyond "$x" "$horizontal" right "$default_x"
        ;;
    near*)
        corner=${words#near the }
        corner=${corner% corner}
        beyond "$y" "${corner%-*}" bottom 0.5 && beyond "$x" "${corner#*-}" right 0.5
        ;;
    *largest*) [ "$size_index" = $((sizes - 1)) ] ;;
    *smallest*) [ "$size_index" = 0 ] ;;
    on*)
        height=${words#on the waypoint, }
        read -r cx cy cz <<<"$character"
        [ "$cx $cy" = "$waypoint" ] && holds "$cz == ${height% m above}"
        ;;
    esac
}

# The caption is the picture's line in the README, whose alternative text describes it, and the
# paragraph after it. Each statement it makes is compared with the last frame's values, and it
# must say what the label reads, where it is and its size.
check_caption() {
    local first last caption where values drawn statement said=""
    local text x y scale size_index sizes default_x default_y character waypoint
    first=$(grep -nF "]($shown)" "$readme" | head -n 1 | cut -d: -f1)
    [ -n "$first" ] || { fail "README.md does not show $shown"; return; }
    last=$(awk -v first="$first" 'NR > first && /^$/ && ++blank == 2 {print NR - 1; exit}' "$readme")
    caption=$(sed -n "${first},${last}p" "$readme" | tr -s ' \n' ' ')
    where="README.md:$first-$last, the caption of $shown,"
    values=$(last_frame_values "$build" "$name")
    [ -f "$values" ] || { fail "$where cannot be checked: the session wrote no values of its last frame"; return; }
    IFS=$'\x1f' read -r text x y scale size_index sizes default_x default_y character waypoint < <(read_blocks \
        "$values" text x y scale size-index sizes default-x default-y character waypoint)
    [ -n "$text" ] || { fail "$where describes a label, but the last frame drew none"; return; }
    drawn="the last frame draws \"$text\" at ($x, $y), scale $scale, size index $size_index of 0 to $((sizes - 1)), \
the default place being ($default_x, $default_y), with the character at ($character) and the waypoint at ($waypoint)"
    while read -r statement; do
        said+=" $statement"
        shows "$statement" || fail "$where says \"$statement\", but $drawn"
    done < <(grep -oE "$statements" <<<"$caption")
    for needed in "read:what the label reads" "moved\\|near:where the label is" "size:the label's size"; do
        grep -q "${needed%%:*}" <<<"$said" || fail "$where does not say ${needed#*:}, which the test holds to the frame"
    done
}

bash "$(dirname "$0")/play_scenario.sh" "$build" "$scenario" || fail "$(basename "$scenario") did not play through"
check_caption
drawn=$(last_frame_picture "$build" "$name")
if ! cmp -s "$kept" "$drawn"; then
    fail "$shown is not the picture the DLL draws now; if the change is meant, make it again with:
    scripts/run.sh ${scenario#"$root"/} $shown"
    diff -u --label "$shown" --label "drawn now" "$kept" "$drawn" | head -n 20 >&2 || true
fi
checks_done "$shown is the picture the DLL draws, and the README's caption says what it shows"
