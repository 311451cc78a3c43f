#!/usr/bin/env bash
# Builds the release a second time, from a copy of the source at another path in a fresh build
# folder, and compares the zip, the DLL, the licences and SHA256SUMS with this build's, byte for
# byte. On a difference it says which zip entry, or which part of the DLL, differs.
#
# The copy is a clone of the same commit; uncommitted changes, if any, are carried over too, so
# that both builds are made from the same files.
#
# Usage: check_reproducible.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib.sh"
source_dir=$(realpath "$1")
build=$(realpath "$2")
version=$3

work=$(mktemp -d /tmp/waypoint-rebuild.XXXXXX)
trap 'rm -rf "$work"' EXIT
copy="$work/another/path/WaypointDistance"
mkdir -p "$(dirname "$copy")"

if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    git clone -q --no-local "$source_dir" "$copy"
    copy_work_tree "$source_dir" "$copy"
else
    mkdir -p "$copy"
    (cd "$source_dir" && tar --exclude=./build -cf - .) | tar -C "$copy" -xf -
fi

cmake --build "$build" --target package >/dev/null
(cd "$copy" && cmake --preset windows >/dev/null && cmake --build --preset windows --target package >/dev/null)
other="$copy/build/windows"

# The second build's files against the first's SHA256SUMS, a difference named against the first's
# zip: the zip entry, or the part of the DLL, that differs.
zip="WaypointDistance-$version.zip"
compared=$(release_files compare "$build/SHA256SUMS" "$other" "$build/$zip") ||
    fail "the build at $copy differs from this one:"$'\n'"$compared"
cmp -s "$build/SHA256SUMS" "$other/SHA256SUMS" || fail "SHA256SUMS differs"

checks_done "reproducible: a second build at $copy gave the same $zip, WaypointDistance.asi and SHA256SUMS ($(head -c 16 "$build/SHA256SUMS")... for the zip)"
