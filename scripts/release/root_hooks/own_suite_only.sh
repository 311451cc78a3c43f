#!/bin/sh
# The setup hook of every fresh Debian root (in_fresh_debian_root in scripts/release/steps.sh):
# mmdebstrap adds the release's updates and security suites, and its apt would trust whatever keys
# the host's apt trusts. The root keeps its own suite alone, which a release's packages come from,
# and trusts Debian's archive keyring alone for it; anything else in its sources stops the root.
#   sh own_suite_only.sh ROOT    with $WAYPOINT_SUITE and $WAYPOINT_KEYRING set
set -eu
sources="$1/etc/apt/sources.list"
sed -i "/ $WAYPOINT_SUITE /!d; s|^deb |deb [signed-by=$WAYPOINT_KEYRING] |" "$sources"
if [ "$(grep -c "^deb \[signed-by=$WAYPOINT_KEYRING\] [^ ]* $WAYPOINT_SUITE main\$" "$sources")" != 1 ]; then
    echo "error: the root's sources are not one line of its suite, but:"
    cat "$sources"
    exit 1
fi
