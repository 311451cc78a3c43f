#!/bin/sh
# The step of scripts/fresh_debian.sh's fresh Debian root, run with the root's path once the clone
# is copied in: the root's apt set to install recommends, as a newcomer's Debian does (mmdebstrap's
# own configuration, read first, says not to), then the commands of fresh_debian_in_root.sh run
# inside the root as its root.
#   sh fresh_debian_step.sh ROOT    with $WAYPOINT_CLONE, $WAYPOINT_SUITE, $WAYPOINT_ROOT_HOOKS set
set -eu
echo 'APT::Install-Recommends "true";' >"$1/etc/apt/apt.conf.d/99recommends"
sh "$WAYPOINT_ROOT_HOOKS/inside.sh" "$1" WAYPOINT_CLONE="$WAYPOINT_CLONE" WAYPOINT_SUITE="$WAYPOINT_SUITE" \
    bash -ec "$(cat "$(dirname "$0")/fresh_debian_in_root.sh")"
