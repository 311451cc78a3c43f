#!/usr/bin/env bash
# Sets up the machine, builds WaypointDistance.asi and plays a short session with it in a
# simulated game under Wine: what the player would see at each change, each save, the
# settings file at the end, a picture of the last frame, and a sentence on what it showed.
#
# Usage: scripts/run.sh [SCENARIO [PICTURE]]
#   SCENARIO  default: scenarios/ride_to_waypoint.txt
#   PICTURE   where to keep a copy of the picture as well, such as docs/label.svg
set -euo pipefail
source "$(dirname "$0")/lib.sh"
scenario=$(realpath "${1:-$root/scenarios/ride_to_waypoint.txt}")
[ -f "$scenario" ] || die "no scenario file $scenario"
picture_copy=${2:+$(realpath "$2")}

set_up_machine
echo "Building WaypointDistance.asi..."
build_preset windows

build="$root/build/windows"
folder=$(run_folder "$build" "$(basename "$scenario" .txt)")
echo "Playing ${scenario#"$root"/} in the game folder ${folder#"$root"/}"
echo
bash "$root/tests/wine/play_scenario.sh" "$build" "$scenario" last_frame.svg
[ -z "$picture_copy" ] || cp "$folder/last_frame.svg" "$picture_copy"
