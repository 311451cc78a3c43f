#!/usr/bin/env bash
# Prints what loading WaypointDistance.asi costs under Wine beside a floor plugin that imports
# the same functions and only registers its script: the medians of LoadLibrary + FreeLibrary
# in alternating rounds, with the stand-in ScriptHookRDR2.dll already loaded, and their ratio.
#
# Usage: scripts/load_cost.sh [ROUNDS]   (default 2000)
set -euo pipefail
exec "$(dirname "$0")/run_under_wine.sh" load_cost tests/load/load_cost.exe \
    "WaypointDistance.asi floor_plugin.asi tests/e2e/ScriptHookRDR2.dll" "$@"
