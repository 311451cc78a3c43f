#!/usr/bin/env bash
# Prints what a frame of WaypointDistance.asi costs under Wine beside a floor plugin that makes
# the same calls with ready-made arguments: the medians of ns per frame in alternating rounds,
# each run in the stand-in ScriptHookRDR2.dll's frame loop, and their ratio, without a waypoint,
# with the label, and with Left Ctrl + an arrow held past its rest (every frame saves, through
# Wine's own profile functions); then what one save costs.
#
# Usage: scripts/frame_cost.sh [ROUNDS]   (default 300)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows >/dev/null

build="$root/build/windows"
source scripts/wine_prefix.sh "$build"
folder="$build/frame_cost"
rm -rf "$folder"
mkdir -p "$folder"
cp "$build/WaypointDistance.asi" "$build/frame_floor_plugin.asi" "$build/tests/load/frame_cost.exe" \
    "$build/tests/e2e/ScriptHookRDR2.dll" "$folder/"
cd "$folder"
"$wine" frame_cost.exe "$@"
