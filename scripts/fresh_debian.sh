#!/usr/bin/env bash
# Runs the README's two commands on a fresh Debian of the release asked for, as a newcomer would:
# a new root holding only apt and git, made by mmdebstrap as the rebuild's is
# (scripts/release/steps.sh), a clone of this work tree as it is (committed or not) inside it, then
# scripts/run.sh and scripts/test.sh as the root's root. Not part of the test command:
# CONTRIBUTING.md says when to run it. The root goes when it ends, whatever happened.
#
# Usage: scripts/fresh_debian.sh 12|13 [CLONE_PATH]
#   CLONE_PATH  where the clone goes inside the new root (default /root/WaypointDistance); a path
#               holding a space checks that the project builds and tests there too
# The new root lives under $TMPDIR (default /tmp) while it runs; the commands' output goes to the
# terminal, and the package's SHA256SUMS and BUILDINFO.txt are printed at the end.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

usage="usage: scripts/fresh_debian.sh 12|13 [CLONE_PATH]"
[[ $# -ge 1 && $# -le 2 ]] || die "$usage"
suite=$(debian_codename "$1") || die "$usage"
clone=${2:-/root/WaypointDistance}
[[ $clone == /* ]] || die "the clone's path inside the new root must be absolute: $clone"
install_packages "${debian_root_tools[@]}" || die "could not install ${debian_root_tools[*]}"

work_folder "debian-$suite"
echo "Cloning the work tree..."
git clone -q --no-local "$root" "$work/WaypointDistance"
copy_work_tree "$root" "$work/WaypointDistance"

# Inside the root, as its root: the commands of fresh_debian_in_root.sh, run by
# fresh_debian_step.sh.
export WAYPOINT_CLONE=$clone WAYPOINT_FRESH_STEP="$root/scripts/fresh_debian_step.sh"
echo "Making a fresh Debian $suite root, holding apt and git, with the clone in $clone..."
# shellcheck disable=SC2016 # expanded by the step's own sh
in_fresh_debian_root "$suite" "" "" git -- "copy-in $work/WaypointDistance /tmp" 'sh "$WAYPOINT_FRESH_STEP" "$1"' ||
    die "the two commands did not pass on a fresh Debian $suite"
