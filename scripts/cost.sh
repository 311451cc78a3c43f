#!/usr/bin/env bash
# Prints what WaypointDistance.asi costs under Wine beside a floor plugin built by the same
# recipe, in alternating rounds:
#   load    LoadLibrary + FreeLibrary, beside a floor that imports the same functions and only
#           registers its script (default 2000 rounds);
#   frame   ns per frame in the stand-in hook's frame loop, beside a floor that makes the same
#           calls with ready-made arguments: without a waypoint, with the label, and with Left
#           Ctrl + an arrow held past its rest; then what one save costs (default 300 rounds).
#
# Usage: scripts/cost.sh load|frame [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
case "${1:-}" in
load) floor=floor_plugin.asi ;;
frame) floor=frame_floor_plugin.asi ;;
*) die "usage: scripts/cost.sh load|frame [ROUNDS]" ;;
esac
set_up_machine
build_preset windows
run_under_wine "$root/build/windows" "cost-$1" \
    tests/wine/cost.exe WaypointDistance.asi "$floor" tests/wine/ScriptHookRDR2.dll -- "$@"
