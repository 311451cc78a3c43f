#!/bin/bash
# What scripts/fresh_debian.sh runs inside its fresh Debian root, as the root's root: the clone
# copied in at /tmp/WaypointDistance made the root's own and moved to $WAYPOINT_CLONE, the README's
# two commands in it, then the package's sums and record. Not run by hand.
set -e
chown -R 0:0 /tmp/WaypointDistance
mkdir -p "$(dirname "$WAYPOINT_CLONE")"
mv /tmp/WaypointDistance "$WAYPOINT_CLONE"
cd "$WAYPOINT_CLONE"
for command in scripts/run.sh scripts/test.sh; do
    echo
    echo "=== Debian $WAYPOINT_SUITE: $command"
    start=$SECONDS
    "./$command" || {
        echo "error: $command failed on Debian $WAYPOINT_SUITE, after $((SECONDS - start)) s"
        exit 1
    }
    echo "=== Debian $WAYPOINT_SUITE: $command passed in $((SECONDS - start)) s"
done
cd build/windows
echo
cat SHA256SUMS
cmake -E tar xf WaypointDistance-*.zip BUILDINFO.txt
cat BUILDINFO.txt
