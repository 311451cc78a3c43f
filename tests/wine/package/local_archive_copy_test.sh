#!/usr/bin/env bash
# A fresh Debian root (in_fresh_debian_root) is made from a local copy of Debian's archive read
# through file://, and its packages come from that copy. The copy holds the host's release alone,
# as Debian's archive publishes it: its InRelease, byte for byte, the compressed main index that
# InRelease signs, and the packages of that index an apt root needs. The InRelease comes from the
# host's apt lists, or from Debian's archive where they lack it or no longer match what the archive
# holds; the index and the packages are downloaded from Debian's archive into
# BUILD/file-archive-cache, where the next run finds them. Needs mmdebstrap's unshare mode: root,
# or a user with subordinate ids. The downloads and the root are bounded in time, and the folder
# goes at the end, whatever happened.
#
# Usage: local_archive_copy_test.sh BUILD
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib.sh"

# The worst case, where the host's lists are stale, downloads five times: all within CTest's limit
# for the test.
seconds_per_download=120
seconds_per_root=240
build=$(realpath "$1")
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
debian_codename "$suite" >/dev/null || die "the host's Debian release, '$suite', is not one the project builds on"
architecture=$(dpkg --print-architecture)
index="main/binary-$architecture/Packages.xz"
cache="$build/file-archive-cache"
work_folder local-archive-copy
# apt's own user, which apt downloads as, reads and writes its folders here.
# shellcheck disable=SC2154 # set by work_folder in scripts/release/steps.sh
chmod go+rx "$work"

# apt's configuration for the copy: the host's source of the release's own suite, checked against
# Debian's archive keyring alone, with an empty dpkg status, as mmdebstrap's apt has when it
# chooses an apt root's packages.
# shellcheck disable=SC2016 # apt's own format
mirror=$(apt-get indextargets --no-release-info --format '$(REPO_URI)' "Release: $suite" "Target-Of: deb" \
    "Identifier: Packages" "Component: main" "Architecture: $architecture" | head -n 1)
[ -n "$mirror" ] || die "the host's apt has no source of Debian $suite's main packages"
mkdir -p "$work/apt/lists/partial" "$work/apt/empty" "$cache/partial"
# shellcheck disable=SC2154 # set in scripts/release/steps.sh
echo "deb [signed-by=$debian_keyring] $mirror $suite main" >"$work/apt/sources.list"
cat >"$work/apt/apt.conf" <<CONF
Dir::Etc::SourceList "$work/apt/sources.list";
Dir::Etc::SourceParts "$work/apt/empty";
Dir::Etc::Preferences "$work/apt/empty/preferences";
Dir::Etc::PreferencesParts "$work/apt/empty";
Dir::State::Lists "$work/apt/lists";
Dir::State::status "/dev/null";
Dir::Cache "$work/apt";
Dir::Cache::Archives "$cache";
APT::Architecture "$architecture";
#clear APT::Architectures;
APT::Architectures { "$architecture"; };
APT::Install-Recommends "false";
CONF
copy_apt() {
    APT_CONFIG="$work/apt/apt.conf" timeout "$seconds_per_download" apt-get -q "$@"
}

# The host's lists of the suite, where it has them: the files apt would write for the source.
# shellcheck disable=SC2016 # apt's own format
lists=$(apt-get indextargets --format '$(FILENAME)' "Release: $suite" "Repo-URI: $mirror" "Target-Of: deb" \
    "Identifier: Packages" "Component: main" "Architecture: $architecture" | head -n 1)
if [ -f "$lists" ] && [ -f "${lists%main_binary-*}InRelease" ]; then
    cp "$lists" "${lists%main_binary-*}InRelease" "$work/apt/lists/"
fi

# The index the InRelease signs, fetched by its hash, and what mmdebstrap installs in an apt root:
# an upgrade from the empty status, which brings the essential packages, apt and what they depend
# on. apt names only the packages its cache lacks, so it is asked with an empty one; each line of
# $work/packages reads 'URL' FILE SIZE HASH.
fetched() {
    local hash
    hash=$(awk -v index_path="$index" '/^SHA256:/ {listed = 1; next} /^[^ ]/ {listed = 0}
        listed && $3 == index_path {print $1}' "$work/apt/lists/"*_InRelease 2>/dev/null)
    [ -n "$hash" ] || return 1
    if [ "$(sha256sum "$cache/Packages.xz" 2>/dev/null | cut -d' ' -f1)" != "$hash" ]; then
        timeout "$seconds_per_download" /usr/lib/apt/apt-helper download-file \
            "${mirror}dists/$suite/${index%/*}/by-hash/SHA256/$hash" "$cache/Packages.xz" "SHA256:$hash" || return 1
    fi
    copy_apt -o Dir::Cache::Archives="$work/apt/empty/" --print-uris dist-upgrade | grep "^'" >"$work/packages" &&
        copy_apt --download-only -y dist-upgrade
}
# Where the host's lists are missing, or older than what Debian's archive still holds, the
# archive's own lists are fetched and all is tried once more.
if ! fetched >"$work/fetch.log" 2>&1; then
    rm -f "$work/apt/lists/"*_*
    { copy_apt update && fetched; } >"$work/fetch.log" 2>&1 ||
        die "could not download Debian $suite's index and an apt root's packages from Debian's archive: $(tail -n 5 "$work/fetch.log")"
fi

# The copy, each package at the path the index gives.
copy="$work/archive"
mkdir -p "$copy/dists/$suite/${index%/*}"
cp "$work/apt/lists/"*_InRelease "$copy/dists/$suite/InRelease"
cp "$cache/Packages.xz" "$copy/dists/$suite/$index"
while read -r url file _; do
    url=${url//\'/}
    path=$(printf '%b' "${url//%/\\x}")
    path=${path#"$mirror"}
    mkdir -p "$copy/$(dirname "$path")"
    cp "$cache/$file" "$copy/$path"
done <"$work/packages"
# The cache keeps only what this index needs.
for deb in "$cache"/*.deb; do
    grep -qF " ${deb##*/} " "$work/packages" || rm -f "$deb"
done

# The root, whose step copies out its sources and apt's word on where its apt came from, made by a
# caller that left descriptors open up to 12, past the one digit that apt's hook reads through dash.
log="$work/root.log"
# shellcheck disable=SC2016 # expanded by the step's own sh
(
    for fd in {3..12}; do eval "exec $fd</dev/null"; done
    exec timeout "$seconds_per_root" bash "$root/scripts/lib.sh" in_fresh_debian_root "$suite" "file://$copy" "$log" -- \
        'sh "$WAYPOINT_ROOT_HOOKS/inside.sh" "$1" apt-cache policy apt >"$1/policy"' \
        "copy-out /policy /etc/apt/sources.list $work"
) || {
    refused=$(root_failure "$log" "file://$copy")
    die "no root was made from the copy at file://$copy: ${refused:-$(tail -n 20 "$log")}"
}

version=$(awk '$2 ~ /^apt_/ {split($2, name, "_"); print name[2]}' "$work/packages" | sed 's/%3a/:/')
[ "$(cat "$work/sources.list")" = "deb [signed-by=$debian_keyring] file://$copy $suite main" ] ||
    fail "the root's sources are not the copy alone, but: $(cat "$work/sources.list")"
grep -A1 "^ \*\*\* $version " "$work/policy" | grep -q "^ *500 file:$copy $suite/main $architecture Packages\$" ||
    fail "the root's apt $version did not come from the copy at file:$copy: $(cat "$work/policy")"
checks_done "a root made from a local copy of Debian's archive: $(wc -l <"$work/packages") packages from file://$copy"
