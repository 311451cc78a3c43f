#!/bin/bash
# The package build of a release, run inside its fresh Debian root by build_package.sh: the clone
# made the root's own, the windows preset's package target, and SHA256SUMS and the files it names
# gathered in /root/package, which the next step copies out.
set -e
cd /root/WaypointDistance
chown -R 0:0 .
cmake --preset windows
cmake --build --preset windows --target package
mkdir /root/package
cd build/windows
cut -d " " -f 3- SHA256SUMS | xargs -d "\n" cp -t /root/package SHA256SUMS
