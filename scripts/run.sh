#!/usr/bin/env bash
# Sets up the machine, builds WaypointDistance.asi and plays a short session with it in a
# simulated game under Wine: what the player would see at each change, each save, the
# settings file at the end, and a picture of the last frame.
#
# Usage: scripts/run.sh [SCENARIO]   (default: scenarios/ride_to_waypoint.txt)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
scenario=$(realpath "${1:-$root/scenarios/ride_to_waypoint.txt}")
[ -f "$scenario" ] || die "no scenario file $scenario"

set_up_machine
echo "Building WaypointDistance.asi..."
build_preset windows

build="$root/build/windows"
echo "Playing $scenario"
echo
bash "$root/tests/wine/play_scenario.sh" "$build" "$scenario" last_frame.svg
echo
echo "The last frame as a picture: $build/runs/$(basename "$scenario" .txt)/last_frame.svg"
