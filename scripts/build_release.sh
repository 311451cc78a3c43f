#!/usr/bin/env bash
# Builds the release's files from this clone's commit, the way scripts/rebuild_release.sh builds
# them again: in a fresh root of the Debian release that publishes the zips, holding apt, the
# packages of packaging/toolchain_packages.txt and what the package build needs, without their
# recommends, made in a user namespace; the build runs with no network, and BUILDINFO.txt records
# the time of the archive the packages came from. The commit must have nothing uncommitted and be
# in the history of main. The tests are not run here: run them first (CONTRIBUTING.md, Releasing).
#
# Usage: scripts/build_release.sh DIR
#   DIR  where the zip, SHA256SUMS and the files it names go; SHA256SUMS and BUILDINFO.txt are
#        printed at the end
set -euo pipefail
source "$(dirname "$0")/release/steps.sh"

[ $# = 1 ] || die "usage: scripts/build_release.sh DIR"
out=$(realpath -m "$1")
install_packages python3 python3-pefile git "${debian_root_tools[@]}" ||
    die "could not install the tools that make a Debian root"

main_branch
commit=$(plain_git -C "$root" rev-parse HEAD)
[ -z "$(plain_git -C "$root" status --porcelain)" ] ||
    die "the work tree has changes that are not committed: a release is built from a commit alone"
plain_git -C "$root" merge-base --is-ancestor "$commit" "$history" ||
    die "commit $commit is not in the history of $branch: a release is built from the project's published history"
suite=$(debian_codename publishes) || die "scripts/debian_releases.txt marks no release as the one that publishes"
mapfile -t packages < <(grep -v -e '^#' -e PYTHON "$root/packaging/toolchain_packages.txt")
mapfile -t needs < <(release_files needs | grep -vxF -f <(printf '%s\n' "${packages[@]}"))

work_folder release
release_build_steps "$work" "$commit" root "$work/out" || die "git could not check out $commit"
echo "Making a fresh Debian $suite root with ${packages[*]} and ${needs[*]}, and building commit $commit in it with no network..."
start=$SECONDS
in_fresh_debian_root "$suite" "" "$work/log" "${packages[@]}" "${needs[@]}" -- "${release_steps[@]}" || {
    root_log_end "$work/log"
    refused=$(root_failure "$work/log" "")
    die "${refused:-making the root or building in it failed (above, the end of its log)}"
}
mkdir -p "$out"
cp "$work/out/package/"* "$out/"
zip=$(sed -n 's/^[0-9a-f]*  \(WaypointDistance-.*\.zip\)$/\1/p' "$out/SHA256SUMS")
# The record must be one the rebuild takes: every package installed, the archive's time given.
if ! { release_files check "$out/$zip" "$out/SHA256SUMS" && record=$(release_files buildinfo "$out/$zip") &&
    grep -q '^archive ' <<<"$record"; }; then
    die "the release's files in $out are not what the rebuild reads"
fi
echo "Built in $((SECONDS - start)) s; the release's files are in $out:"
cat "$out/SHA256SUMS"
python3 -c 'import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read("BUILDINFO.txt").decode())' "$out/$zip"
