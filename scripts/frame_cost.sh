#!/usr/bin/env bash
# Prints what a frame of WaypointDistance.asi costs under Wine beside a floor plugin that makes
# the same calls with ready-made arguments: the medians of ns per frame in alternating rounds,
# each run in the stand-in ScriptHookRDR2.dll's frame loop, and their ratio, without a waypoint,
# with the label, and with Left Ctrl + an arrow held past its rest (every frame saves, through
# Wine's own profile functions); then what one save costs.
#
# Usage: scripts/frame_cost.sh [ROUNDS]   (default 300)
set -euo pipefail
exec "$(dirname "$0")/run_under_wine.sh" frame_cost tests/load/frame_cost.exe \
    "WaypointDistance.asi frame_floor_plugin.asi tests/e2e/ScriptHookRDR2.dll" "$@"
