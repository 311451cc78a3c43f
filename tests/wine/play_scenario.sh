#!/usr/bin/env bash
# Plays a scenario in the simulated game under Wine: the host program, WaypointDistance.asi and
# the stand-in ScriptHookRDR2.dll in a fresh game folder of their own, BUILD_DIR/runs/<name>.
#
# Usage: play_scenario.sh BUILD_DIR SCENARIO [SVG_NAME]
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
build=$(realpath "$1")
scenario=$(realpath "$2")
run_under_wine "$build" "$(basename "$scenario" .txt)" \
    tests/wine/game_host.exe WaypointDistance.asi tests/wine/ScriptHookRDR2.dll "$scenario" \
    -- "$(basename "$scenario")" ${3:+"$3"}
