#!/usr/bin/env bash
# Sets up the machine, builds WaypointDistance.asi and plays a short session with it in a
# simulated game under Wine: what the player would see at each change, each save, the settings
# file at the end, a sentence on the last frame, and the path of a picture of it.
#
# Usage: scripts/run.sh [SCENARIO [PICTURE]]
#   SCENARIO  default: scenarios/ride_to_waypoint.txt
#   PICTURE   where to keep a copy of the picture as well, such as docs/label.svg
set -euo pipefail
source "$(dirname "$0")/lib.sh"
scenario=$(realpath -m "${1:-$root/scenarios/ride_to_waypoint.txt}")
[ -f "$scenario" ] || die "no scenario file $scenario"
picture_copy=${2:+$(realpath "$2")}

set_up_machine
echo "Building WaypointDistance.asi..."
build_preset windows

build="$root/build/windows"
name=$(basename "$scenario" .txt)
echo "Playing $(path_from_here "$scenario") in the game folder $(path_from_here "$(run_folder "$build" "$name")")"
echo
trap 'wine_done "$build"' EXIT
bash "$root/tests/wine/play_scenario.sh" "$build" "$scenario"
if [ -n "$picture_copy" ]; then
    cp "$(last_frame_picture "$build" "$name")" "$picture_copy"
    echo "A copy of it: $(path_from_here "$picture_copy")"
fi
