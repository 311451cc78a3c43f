#!/usr/bin/env bash
# Builds the windows preset and runs one of its measuring programs under Wine, in a fresh folder
# of the build beside the DLLs it loads. Shared by load_cost.sh and frame_cost.sh.
#
# Usage: run_under_wine.sh FOLDER PROGRAM "FILE..." [ARGUMENT...]
#   PROGRAM and each FILE are paths inside build/windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=$1
program=$2
files=$3
shift 3
cd "$root"
scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows >/dev/null

build="$root/build/windows"
source scripts/wine_prefix.sh "$build"
folder="$build/$name"
rm -rf "$folder"
mkdir -p "$folder"
for file in $program $files; do
    cp "$build/$file" "$folder/"
done
cd "$folder"
"$wine" "$(basename "$program")" "$@"
