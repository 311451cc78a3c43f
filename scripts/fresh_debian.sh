#!/usr/bin/env bash
# Runs the README's two commands on a fresh Debian of the release asked for, as a newcomer would:
# a new root made with debootstrap holding only git, a clone of this work tree as it is
# (committed or not) inside it, then scripts/run.sh and scripts/test.sh as root. Not part of the
# test command: CONTRIBUTING.md says when to run it. Everything it mounted is unmounted before
# anything is removed, and nothing is removed while anything under the root is still mounted.
#
# Usage: scripts/fresh_debian.sh 12|13 [CLONE_PATH] [--package DIR]
#   CLONE_PATH     where the clone goes inside the new root (default /root/WaypointDistance); a
#                  path holding a space checks that the project builds and tests there too
#   --package DIR  copies the package the test command made, the zip and the files SHA256SUMS
#                  names beside it, into DIR: the release's files, when the release is built
# The new root lives under $TMPDIR (default /var/tmp) while it runs; the commands' output goes to
# the terminal, and the package's SHA256SUMS and BUILDINFO.txt are printed at the end.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

usage="usage: scripts/fresh_debian.sh 12|13 [CLONE_PATH] [--package DIR]"
positional=()
package_dir=""
while [ $# -gt 0 ]; do
    case $1 in
    --package)
        [ $# -ge 2 ] || die "$usage"
        package_dir=$(realpath -m "$2")
        shift 2
        ;;
    *)
        positional+=("$1")
        shift
        ;;
    esac
done
suite=$(debian_codename "${positional[0]:-}") || die "$usage"
clone=${positional[1]:-/root/WaypointDistance}
[[ $clone == /* ]] || die "the clone's path inside the new root must be absolute: $clone"
[ "$(id -u)" = 0 ] || die "making a Debian root and entering it takes root"
install_packages debootstrap || die "could not install debootstrap"

make_debian_root "$suite"

echo "Cloning the work tree into $clone..."
mkdir -p "$(dirname "$debian_root$clone")"
git clone -q --no-local "$root" "$debian_root$clone"
copy_work_tree "$root" "$debian_root$clone"

for command in scripts/run.sh scripts/test.sh; do
    echo
    echo "=== Debian $suite: $command"
    start=$SECONDS
    in_debian_root "$clone" "./$command" || die "$command failed on Debian $suite, after $((SECONDS - start)) s"
    echo "=== Debian $suite: $command passed in $((SECONDS - start)) s"
done
echo
package="$debian_root$clone/build/windows"
cat "$package/SHA256SUMS"
in_debian_root "$clone/build/windows" bash -c 'cmake -E tar xf WaypointDistance-*.zip BUILDINFO.txt && cat BUILDINFO.txt'
if [ -n "$package_dir" ]; then
    mkdir -p "$package_dir"
    (cd "$package" && cut -d' ' -f3- SHA256SUMS | xargs -d '\n' cp -t "$package_dir" SHA256SUMS)
    echo "The package's files are in $package_dir"
fi
