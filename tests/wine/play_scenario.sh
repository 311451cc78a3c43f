#!/usr/bin/env bash
# Plays a scenario in the simulated game under Wine: the host program, WaypointDistance.asi and
# the stand-in ScriptHookRDR2.dll in a fresh game folder of their own, BUILD_DIR/runs/<name>.
# The host draws the last frame there and writes its values beside it, and the run ends by naming
# that picture.
#
# Usage: play_scenario.sh BUILD_DIR SCENARIO
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
build=$(realpath "$1")
scenario=$(realpath "$2")
name=$(basename "$scenario" .txt)
picture=$(last_frame_picture "$build" "$name")
# Named whether the scenario passed or not: a failed check is easier to read beside its frame.
trap '[ ! -f "$picture" ] || echo "The last frame'"'"'s picture: $(path_from_here "$picture")"' EXIT
run_under_wine "$build" "$name" \
    tests/wine/game_host.exe WaypointDistance.asi tests/wine/ScriptHookRDR2.dll "$scenario" \
    -- "$(basename "$scenario")" "$(basename "$picture")" "$(basename "$(last_frame_values "$build" "$name")")"
