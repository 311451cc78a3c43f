#!/usr/bin/env bash
# Plays a scenario as scripts/run.sh does, and fails when the picture of its last frame differs
# by a byte from a kept one, naming the command that makes the kept one again.
#
# Usage: picture_matches.sh BUILD_DIR SCENARIO PICTURE
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
build=$(realpath "$1")
scenario=$(realpath "$2")
kept=$(realpath -m "$3")
shown=${kept#"$root"/}
bash "$(dirname "$0")/play_scenario.sh" "$build" "$scenario"
drawn=$(last_frame_picture "$build" "$(basename "$scenario" .txt)")
if ! cmp -s "$kept" "$drawn"; then
    fail "$shown is not the picture the DLL draws now; if the change is meant, make it again with:
    scripts/run.sh ${scenario#"$root"/} $shown"
    diff -u --label "$shown" --label "drawn now" "$kept" "$drawn" | head -n 20 >&2 || true
fi
checks_done "$shown is the picture the DLL draws"
