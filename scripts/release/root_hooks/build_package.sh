#!/bin/sh
# The step that builds a release's package inside its fresh Debian root (release_build_steps in
# scripts/release/steps.sh), with no network: the commands of package_build.sh, run as the root's
# root in the clone copied to /root/WaypointDistance, with the time of the archive recorded:
# $WAYPOINT_ARCHIVE_DATE, none where it is empty, or the Date of the root's own Release file where
# it is "root".
#   sh build_package.sh ROOT    with $WAYPOINT_SUITE and $WAYPOINT_ARCHIVE_DATE set
set -eu
hooks=$(dirname "$0")
archive_date=$WAYPOINT_ARCHIVE_DATE
if [ "$archive_date" = root ]; then
    archive_date=$(sed -n "s/^Date: //p" "$1"/var/lib/apt/lists/*_dists_"$WAYPOINT_SUITE"_InRelease)
fi
unshare --net sh "$hooks/inside.sh" "$1" WAYPOINT_ARCHIVE_DATE="$archive_date" bash -ec "$(cat "$hooks/package_build.sh")"
