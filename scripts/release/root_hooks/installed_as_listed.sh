#!/bin/sh
# The rebuild's step after the install (scripts/rebuild_release.sh): every package the record
# lists is installed inside the root at exactly its listed version. The list, one name=version a
# line, is in the root's /tmp/listed, copied there by the step before.
#   sh installed_as_listed.sh ROOT
set -eu
while IFS="=" read -r name version; do
    # shellcheck disable=SC2016 # dpkg-query's own format
    installed=$(chroot "$1" dpkg-query -W -f='${Version}' "$name")
    if [ "$installed" != "$version" ]; then
        echo "error: $name is $installed after the install, not $version as listed"
        exit 1
    fi
done <"$1/tmp/listed"
