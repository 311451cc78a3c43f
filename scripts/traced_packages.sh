#!/usr/bin/env bash
# Lists the Debian packages that the package build runs or reads: a fresh clone of this work tree
# is configured and built (--target package) under strace, and every file a process of the build
# runs or opens is looked up with dpkg -S. Each package is printed with its version and whether
# the BUILDINFO.txt that build wrote lists it; packaging/toolchain_packages.md says why each one
# it does not list cannot change a byte. Run by hand when the toolchain, the recipes or the release change.
#
# Usage: scripts/traced_packages.sh
set -euo pipefail
source "$(dirname "$0")/lib.sh"
set_up_machine
install_packages strace

work=$(mktemp -d /tmp/waypoint-trace.XXXXXX)
trap 'rm -rf "$work"' EXIT
copy="$work/WaypointDistance"
git clone -q --no-local "$root" "$copy"
copy_work_tree "$root" "$copy"
(cd "$copy" && strace -f -qq -e trace=execve,openat -e status=successful -o "$work/trace" \
    bash -c 'cmake --preset windows >/dev/null && cmake --build --preset windows --target package >/dev/null')

# Each regular file of the system run or opened, as dpkg may know it: its real path, the same
# without a merged /usr, and for a compiled Python module its source. The clone's own files, and
# the build's, are no package's.
grep -v O_DIRECTORY "$work/trace" | sed -nE 's#^[0-9]+ +(execve\(|openat\(AT_FDCWD, )"(/[^"]+)".*#\2#p' |
    grep -v "^$work/" | sort -u |
    while read -r file; do
        [ -f "$file" ] || continue
        real=$(realpath "$file")
        printf '%s\n' "$file" "$real" "$(sed -E 's#^/usr/(bin|sbin|lib[^/]*)/#/\1/#' <<<"$real")" \
            "$(sed -E 's#__pycache__/##; s#\.cpython-[0-9]+\.pyc$#.py#' <<<"$real")"
    done | sort -u >"$work/paths"
# dpkg -S fails for the paths it does not know, the other forms of a file among them.
packages=$({ xargs -d '\n' dpkg -S <"$work/paths" 2>/dev/null || true; } | sed 's/: .*//' | tr ',' '\n' |
    sed 's/^ *//; s/:.*//' | grep -v '^diversion by' | sort -u)

listed=$(release_files packages "$copy"/build/windows/WaypointDistance-*.zip | sed 's/=.*//')
for package in $packages; do
    printf '%-40s %-32s %s\n' "$package" "$(dpkg-query -W -f='${Version}' "$package")" \
        "$(grep -qxF "$package" <<<"$listed" && echo listed || echo "not listed")"
done
unread=$(comm -13 <(echo "$packages") <(echo "$listed" | sort))
[ -z "$unread" ] || echo "listed, but the build read nothing of: $(tr '\n' ' ' <<<"$unread")"
