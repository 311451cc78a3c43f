#!/usr/bin/env bash
# Rebuilds a published release and says whether every byte of it is the same. It checks the zip
# against SHA256SUMS, reads the BUILDINFO.txt inside it, makes a fresh root of the Debian release
# that BUILDINFO.txt names, installs there every package it lists at exactly the listed version
# and, beside them, only what the package build needs, checks out the source commit it names from
# this clone and builds the package from it. Its last line says that every file SHA256SUMS names
# is identical, or which differ; it exits 0 only when all are identical. A listed version that
# the archive no longer serves stops it before anything is built. Needs root, about 250 MB of
# download and 2 GB of disk; not part of the test command (CONTRIBUTING.md says when to run it).
#
# Usage: scripts/rebuild_release.sh [--mirror URL] [--dry-run] WaypointDistance-<version>.zip SHA256SUMS
#   --mirror URL  the Debian archive every package of the new root comes from (default Debian's
#                 own), such as Debian's snapshot archive for the time of the release:
#                 https://snapshot.debian.org/archive/debian/20261213T000000Z/
#   --dry-run     checks the zip, its record and the commit, prints what would be installed, and
#                 stops there: no root, no download
set -euo pipefail
source "$(dirname "$0")/lib.sh"

usage="usage: scripts/rebuild_release.sh [--mirror URL] [--dry-run] WaypointDistance-<version>.zip SHA256SUMS"
mirror=""
dry_run=0
files=()
while [ $# -gt 0 ]; do
    case $1 in
    --mirror)
        [ $# -ge 2 ] || die "$usage"
        mirror=$2
        shift 2
        ;;
    --dry-run)
        dry_run=1
        shift
        ;;
    -*) die "$usage" ;;
    *)
        files+=("$1")
        shift
        ;;
    esac
done
[ ${#files[@]} = 2 ] || die "$usage"
zip=${files[0]}
sums=${files[1]}
[ -f "$zip" ] || die "no zip at $zip"
[ -f "$sums" ] || die "no SHA256SUMS at $sums"
install_packages python3 python3-pefile || die "could not install Python, which reads the release's files"

# The zip and its record, before anything is downloaded.
release_files check "$zip" "$sums" || exit 1
record=$(release_files buildinfo "$zip") || exit 1
commit=$(sed -n 's/^commit //p' <<<"$record")
release=$(sed -n 's/^release //p' <<<"$record")
suite=$(sed -n 's/^suite //p' <<<"$record")
mapfile -t listed < <(sed -n 's/^package \([^ ]*\) \(.*\)$/\1=\2/p' <<<"$record")
mapfile -t needs < <(sed -n 's/^needs //p' <<<"$record")
git -C "$root" cat-file -e "$commit^{commit}" 2>/dev/null ||
    die "this clone does not have commit $commit, which BUILDINFO.txt names: fetch it from the project's repository (git fetch <repository> $commit) and run this again"

echo "$(basename "$zip") matches $(basename "$sums"). It was built from commit $commit on $release, with:"
printf '  %s\n' "${listed[@]}"
echo "The package build also needs: ${needs[*]}"
[ $dry_run = 0 ] || exit 0

[ "$(id -u)" = 0 ] || die "making a Debian root and building in it takes root"
install_packages debootstrap || die "could not install debootstrap"
[ -e "/usr/share/debootstrap/scripts/$suite" ] ||
    die "debootstrap knows no Debian release named $suite, the release BUILDINFO.txt names ($release)"
start=$SECONDS
make_debian_root "$suite" "$mirror"
archive=${mirror:-"Debian's archive"}

# Every listed version must be in the archive before anything is installed.
in_debian_root / apt-get update -q >/dev/null || die "apt-get update failed in the new root"
gone=()
for package in "${listed[@]}"; do
    in_debian_root / apt-cache madison "${package%%=*}" |
        awk -F'|' -v version="${package#*=}" '{gsub(/ /, "", $2)} $2 == version {found = 1} END {exit !found}' ||
        gone+=("${package/=/ }")
done
if [ ${#gone[@]} != 0 ]; then
    since=$(TZ=UTC git -C "$root" log -1 --format=%cd --date=format-local:%Y%m%dT%H%M%SZ "$commit")
    die "$archive no longer serves $(printf '%s, ' "${gone[@]}" | sed 's/, $//'), which BUILDINFO.txt lists, so nothing was built.
Debian's snapshot archive keeps every version ever published; it shows when each was there at
$(printf '  https://snapshot.debian.org/binary/%s/\n' "${gone[@]%% *}")
Run this again with the archive of such a time, such as the source commit's, $since:
  scripts/rebuild_release.sh --mirror https://snapshot.debian.org/archive/debian/$since/ $zip $sums"
fi

echo "Installing ${#listed[@]} listed packages at their versions, and ${needs[*]}..."
in_debian_root / env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    --allow-downgrades "${listed[@]}" "${needs[@]}" >"$debian_work/install.log" 2>&1 || {
    tail -n 20 "$debian_work/install.log" >&2
    die "the listed packages could not be installed from $archive"
}
for package in "${listed[@]}"; do
    installed=$(in_debian_root / dpkg-query -W -f='${Version}' "${package%%=*}" 2>/dev/null || true)
    [ "$installed" = "${package#*=}" ] ||
        die "${package%%=*} is ${installed:-not installed} after the install, not ${package#*=} as listed: the build would not be the release's"
done

clone=/root/WaypointDistance
echo "Checking out $commit and building the package..."
git clone -q --no-local --no-checkout "$root" "$debian_root$clone"
git -C "$debian_root$clone" fetch -q "$root" "$commit"
git -C "$debian_root$clone" checkout -q --detach "$commit"
in_debian_root "$clone" bash -c 'cmake --preset windows && cmake --build --preset windows --target package' \
    >"$debian_work/build.log" 2>&1 || {
    tail -n 20 "$debian_work/build.log" >&2
    die "the package build failed"
}
downloaded=$(du -sm "$debian_root/var/cache/apt/archives" | cut -f1)
used=$(du -smx "$debian_root" | cut -f1)
echo "Rebuilt in $((SECONDS - start)) s, from $downloaded MB of packages, in a root of $used MB."
echo "Each file of $(basename "$sums"), against the build:"
release_files compare "$sums" "$debian_root$clone/build/windows" "$zip"
