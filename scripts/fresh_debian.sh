#!/usr/bin/env bash
# Runs the README's two commands on a fresh Debian of the release asked for, as a newcomer would:
# a new root made with debootstrap holding only git, a clone of this work tree as it is
# (committed or not) inside it, then scripts/run.sh and scripts/test.sh as root. Not part of the
# test command: CONTRIBUTING.md says when to run it. Everything it mounted is unmounted before
# anything is removed, and nothing is removed while anything under the root is still mounted.
#
# Usage: scripts/fresh_debian.sh 12|13 [CLONE_PATH]
#   CLONE_PATH  where the clone goes inside the new root (default /root/WaypointDistance); a
#               path holding a space checks that the project builds and tests there too
# The new root lives under $TMPDIR (default /var/tmp) while it runs; the commands' output goes to
# the terminal, and the package's SHA256SUMS and BUILDINFO.txt are printed at the end.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

case ${1:-} in
12 | bookworm) suite=bookworm ;;
13 | trixie) suite=trixie ;;
*) die "usage: scripts/fresh_debian.sh 12|13 [CLONE_PATH]" ;;
esac
clone=${2:-/root/WaypointDistance}
[[ $clone == /* ]] || die "the clone's path inside the new root must be absolute: $clone"
[ "$(id -u)" = 0 ] || die "making a Debian root and entering it takes root"
install_packages debootstrap || die "could not install debootstrap"

work=$(mktemp -d "${TMPDIR:-/var/tmp}/waypoint-debian-$suite.XXXXXX")
new_root="$work/root"
mounted=()

# The processes still running inside the new root (Wine's server, say), one PID a line.
processes_in_root() {
    local link
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" != "$new_root" ] || basename "$(dirname "$link")"
    done
}

# Ends what still runs inside the new root, unmounts what was mounted there, last first, and
# removes the root only when none of it is mounted any more; else leaves it, and fails.
clean_up() {
    local status=$? i tries=0
    processes_in_root | xargs -r kill -KILL 2>/dev/null || true
    while [ -n "$(processes_in_root)" ] && [ $tries -lt 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[$i]}" || true
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        if mountpoint -q "${mounted[$i]}"; then
            echo "error: ${mounted[$i]} is still mounted; $work is left for you to unmount and remove" >&2
            exit 1
        fi
    done
    rm -rf --one-file-system "$work"
    exit $status
}
trap clean_up EXIT

mount_in_root() {
    local target="$new_root$1"
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}

echo "Making a fresh Debian $suite root in $new_root..."
debootstrap --variant=minbase --include=git "$suite" "$new_root" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log" >&2; die "debootstrap failed"; }
cp /etc/resolv.conf "$new_root/etc/resolv.conf"
mount_in_root /proc -t proc proc
mount_in_root /dev/pts -t devpts devpts
mount_in_root /dev/shm -t tmpfs tmpfs

echo "Cloning the work tree into $clone..."
mkdir -p "$(dirname "$new_root$clone")"
git clone -q --no-local "$root" "$new_root$clone"
copy_work_tree "$root" "$new_root$clone"

in_root() {
    chroot "$new_root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        TERM="${TERM:-dumb}" bash -c 'cd "$1" && shift && "$@"' bash "$clone" "$@"
}
for command in scripts/run.sh scripts/test.sh; do
    echo
    echo "=== Debian $suite: $command"
    start=$SECONDS
    in_root "./$command" || die "$command failed on Debian $suite, after $((SECONDS - start)) s"
    echo "=== Debian $suite: $command passed in $((SECONDS - start)) s"
done
echo
in_root cat build/windows/SHA256SUMS
in_root bash -c 'cd build/windows && cmake -E tar xf WaypointDistance-*.zip BUILDINFO.txt && cat BUILDINFO.txt'
