#!/usr/bin/env bash
# The README's first check of a download, its own Linux line taken from its "Checking a download"
# section, run as a player runs it: it passes in a folder holding only the built zip and its
# SHA256SUMS, passes again with the zip unzipped beside them, and fails once the unzipped plugin
# is changed, so that it still checks the files it skips while they are missing.
#
# Usage: readme_check_test.sh BUILD_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib.sh"
build=$(realpath "$1")
version=$2

line=$(awk '/^### / {inside = ($0 == "### Checking a download")}
    inside && /^```/ {fenced = !fenced; next}
    inside && fenced && /^sha256sum / {print; exit}' "$root/README.md")
[ -n "$line" ] || { echo "FAIL: README.md's \"Checking a download\" gives no sha256sum line"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/waypoint-readme-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target package >/dev/null
cp "$build/WaypointDistance-$version.zip" "$build/SHA256SUMS" "$work/"

# Whether the README's line passes in the work folder.
passes() {
    (cd "$work" && bash -c "$line" >"$work/output" 2>&1)
}
passes || fail "'$line' fails with only the zip and SHA256SUMS: $(cat "$work/output")"
(cd "$work" && cmake -E tar xf "WaypointDistance-$version.zip")
passes || fail "'$line' fails with the zip unzipped beside SHA256SUMS: $(cat "$work/output")"
printf 'changed' >>"$work/WaypointDistance.asi"
passes && fail "'$line' passes with a changed WaypointDistance.asi unzipped beside SHA256SUMS"
checks_done "README's check '$line' passes on the download and fails on a changed plugin"
