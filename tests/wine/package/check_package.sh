#!/usr/bin/env bash
# Makes the player's zip with the build's package target and checks it: the plugin, the install
# guide, the changelog, the licences and the build record in that order, the plugin the same
# file as built, SHA256SUMS that sha256sum -c accepts, and the version resource naming the
# product, the version and the source commit.
#
# Usage: check_package.sh BUILD_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib.sh"
build=$(realpath "$1")
version=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target package >/dev/null
zip="$build/WaypointDistance-$version.zip"
[ -f "$zip" ] || { echo "FAIL: the package target made no $(basename "$zip")"; exit 1; }

# The entries in their order, and the files published beside the zip (packaging/release_files.txt).
release_files_list="$root/packaging/release_files.txt"
entries=$(cmake -E tar tf "$zip" | tr '\n' ' ')
[ "$entries" = "$(awk '!/^#/ {printf "%s ", $1}' "$release_files_list")" ] || fail "the zip holds: $entries"
(cd "$build" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the zip and the plugin"
[ "$(cut -d' ' -f3 "$build/SHA256SUMS" | tr '\n' ' ')" = \
    "WaypointDistance-$version.zip $(awk '!/^#/ && $2 == "beside" {printf "%s ", $1}' "$release_files_list")" ] ||
    fail "SHA256SUMS lists: $(cut -d' ' -f3 "$build/SHA256SUMS" | tr '\n' ' ')"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
unpacked="$work/unpacked"
cmp -s "$unpacked/WaypointDistance.asi" "$build/WaypointDistance.asi" || fail "the zipped plugin differs from the build"
cmp -s "$unpacked/LICENSE.txt" "$root/LICENSE" || fail "LICENSE.txt is not the project's LICENSE"
for words in "fast_float" "Permission is hereby granted" "the mingw-w64 project" "Redistributions in binary form" \
    "GCC Runtime Library"; do
    grep -qF "$words" "$unpacked/THIRD-PARTY-NOTICES.txt" || fail "THIRD-PARTY-NOTICES.txt does not say '$words'"
done
# The settings file's name is the players': the one the guide gives is the one the plugin writes.
settings_file=DistanceSettings.ini
grep -qaF ".\\$settings_file" "$unpacked/WaypointDistance.asi" || fail "the plugin does not write .\\$settings_file"
# The install guide is the README's part for players, whose keys, steps, sizes and settings the
# unit test players_texts_test.cpp holds to the plugin, and the guide's own list of the files.
for words in "ScriptHookRDR2" "game folder" "$settings_file" "delete" \
    "BUILDINFO.txt" "cannot be written" "measured over the ground" "LICENSE.txt" "THIRD-PARTY-NOTICES.txt"; do
    grep -q "$words" "$unpacked/INSTALL.txt" || fail "the install guide does not mention '$words'"
done
# It reads in Notepad: plain ASCII in short lines, with nothing of the README's Markdown left.
width=$(PYTHONPATH="$root/packaging" /usr/bin/python3 -B -c 'import install_guide; print(install_guide.WIDTH)')
guide_lines=$(LC_ALL=C awk -v width="$width" 'length > width || /[^ -~]/ || /`|^#|^ *\||\*\*|\]\(/ {print "  " NR ": " $0}' \
    "$unpacked/INSTALL.txt")
[ -z "$guide_lines" ] || fail "INSTALL.txt has lines that are long, not plain ASCII, or Markdown:
$guide_lines"
grep -q "^## $version " "$unpacked/CHANGELOG.md" || fail "the changelog has no section for $version"
grep -qE "^WaypointDistance $version" "$unpacked/BUILDINFO.txt" || fail "BUILDINFO.txt does not name version $version"
system=$(. /etc/os-release && echo "$PRETTY_NAME")
grep -qF "Built on $system by" "$unpacked/BUILDINFO.txt" || fail "BUILDINFO.txt does not name the system, $system"
grep -qE "^Published releases are built on Debian " "$unpacked/BUILDINFO.txt" ||
    fail "BUILDINFO.txt does not say which release the published zips are built on"
for package in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev \
    libfast-float-dev zip python3 python3-debian dpkg; do
    installed=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null) || { fail "$package is not installed"; continue; }
    grep -qxF "  $package=$installed" "$unpacked/BUILDINFO.txt" || fail "BUILDINFO.txt does not record $package=$installed"
done
# The rebuild reads the record as the package writes it: each package line, and no package missing.
recorded=$(release_files packages "$zip") || fail "scripts/rebuild_release.sh could not read BUILDINFO.txt"
[ "$(grep -c '^  ' "$unpacked/BUILDINFO.txt")" = "$(grep -c . <<<"$recorded")" ] ||
    fail "scripts/rebuild_release.sh reads other packages than BUILDINFO.txt lists: $(tr '\n' ' ' <<<"$recorded")"

resource=$(pe_file version "$unpacked/WaypointDistance.asi")
for line in "ProductName: WaypointDistance" "OriginalFilename: WaypointDistance.asi" "FileVersion: $version" \
    "FILEVERSION: $version.0" "PRODUCTVERSION: $version.0"; do
    grep -qxF "$line" <<<"$resource" || fail "the version resource lacks: $line"
done
grep -q "^FileDescription: ." <<<"$resource" || fail "the version resource lacks: FileDescription"
product=$(sed -n 's/^ProductVersion: //p' <<<"$resource")
commit=$(git -C "$(dirname "$0")" rev-parse HEAD 2>/dev/null || true)
if [ -n "$commit" ]; then
    [[ "$product" =~ ^$version\+${commit:0:12}(\.changed)?$ ]] || fail "ProductVersion is '$product', not $version+${commit:0:12}"
    grep -q "^Source commit: $commit" "$unpacked/BUILDINFO.txt" || fail "BUILDINFO.txt does not name commit $commit"
else
    [ "$product" = "$version" ] || fail "ProductVersion is '$product', not $version"
fi

checks_done "package OK: $(basename "$zip") holds $entries; version $product"
