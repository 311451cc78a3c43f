#!/usr/bin/env bash
# Rebuilds a published release from its zip and SHA256SUMS, as an ordinary user in a fresh Debian
# root, and says whether every byte of it is the same. Everything read from the download is data,
# copied once, bounded and checked before use: nothing in it chooses what is installed or how
# much work is done. --help (help below) is the reference for what it checks, what it needs and
# its options. Not part of the test command (CONTRIBUTING.md says when to run it).
#
# Usage: scripts/rebuild_release.sh [--mirror URL] [--dry-run] [--any-commit] [--] ZIP SHA256SUMS
# Exit status, as cmp's and diff's: 0 when every file is identical (for --dry-run, when every
# check passes), 1 when a file differs, 2 when the download is refused or the rebuild could not be
# made or checked. The work folder, under $TMPDIR (default /tmp), goes whatever happens.
set -euo pipefail
source "$(dirname "$0")/release/steps.sh"
# What the tools it runs say is read, and printed, in plain ASCII.
export LC_ALL=C

# Every refusal and every failure exits 2; 1 is the verdict DIFFERENT alone.
die_status=2
work=""
compared=0
# Whatever ends the script: the work folder goes, and the exit status is 0, 1 or 2.
# shellcheck disable=SC2317 # run by the EXIT trap
finish() {
    local status=$?
    set +e
    if [ -n "$work" ] && [ -e "$work" ]; then
        rm -rf -- "$work" 2>/dev/null || { chmod -R u+w -- "$work" && rm -rf -- "$work"; } 2>/dev/null
        [ ! -e "$work" ] || echo "warning: the work folder $work could not be removed" >&2
    fi
    case $status in
    0) ;;
    1) [ "$compared" = 1 ] || status=2 ;;
    *) status=2 ;;
    esac
    exit "$status"
}
trap finish EXIT
trap 'exit 2' HUP INT TERM

usage="usage: scripts/rebuild_release.sh [--mirror URL] [--dry-run] [--any-commit] [--] ZIP SHA256SUMS"
# The host's tools the checks need; a full rebuild needs debian_root_tools too.
check_tools=(git python3 python3-pefile)
help() {
    cat <<EOF
$usage

Rebuilds a published release of WaypointDistance from its zip and SHA256SUMS and says whether
every byte of it is the same.

What it checks, before anything is downloaded: the zip and SHA256SUMS, copied once into a work
folder (every later read, the verdict among them, uses the copies); the zip against SHA256SUMS,
which may name only the zip and the files published beside it; the zip's entries; its record,
BUILDINFO.txt, whose packages must be exactly those its source commit declares; and that commit,
which must be in the history of this clone's main branch. Then it makes a fresh root of the
Debian release the record names, installs each listed package at its version, builds the commit
there with no network, and compares every file SHA256SUMS names with the build.

  --mirror URL    the Debian archive the root's packages come from (default Debian's own): an
                  http://, https:// or file:// URL, such as Debian's snapshot archive as it
                  stood after the release's build:
                  https://snapshot.debian.org/archive/debian/20261213T000000Z/
  --dry-run       makes every check and prints what would be installed, then stops: no root,
                  no download
  --any-commit    builds a commit that main's history does not hold, such as a pull request's;
                  identical then means built from that commit, nothing more
  -h, --help      prints this
  --              ends the options

When Debian's archive no longer serves a listed version (a point release replaces a stable
release's packages), it stops before building and prints the command that takes them from
Debian's snapshot archive as it stood a day after the archive time the record gives (records of
1.2.1 and before give none: then from the commit's time). When apt refuses the archive (a bad
signature, a hash mismatch), its last line says that the archive did not verify, and why.

What it needs: Debian 12 or 13, a clone of the project with its main branch, an ordinary user
with subordinate ids in /etc/subuid and /etc/subgid, about 250 MB of download and 2 GB of disk,
and Debian's packages
  ${check_tools[*]} ${debian_root_tools[*]}
(--dry-run needs only ${check_tools[*]}).
Under sudo it installs the packages it lacks and does the rest as you; as root without sudo only
--dry-run runs.

Exit status: 0 when every file is identical (for --dry-run, when every check passes), 1 when a
file differs, 2 when the download is refused or the rebuild could not be made or checked.
EOF
}
# An argument as a message may quote it: in printable ASCII, cut short.
quoted() {
    printf '%q' "${1:0:80}" | tr -c ' -~' '?'
}

arguments=("$@")
mirror=""
dry_run=0
any_commit=0
files=()
while [ $# -gt 0 ]; do
    case $1 in
    -h | --help)
        help
        exit 0
        ;;
    --mirror)
        [ $# -ge 2 ] || die "--mirror needs a URL. $usage"
        [[ $2 =~ ^(https?|file)://[!-~]+$ ]] ||
            die "--mirror takes an http://, https:// or file:// URL with no whitespace, not $(quoted "$2"). $usage"
        mirror=$2
        shift 2
        ;;
    --dry-run)
        dry_run=1
        shift
        ;;
    --any-commit)
        any_commit=1
        shift
        ;;
    --)
        shift
        files+=("$@")
        break
        ;;
    -?*) die "unknown option $(quoted "$1"). $usage" ;;
    *)
        files+=("$1")
        shift
        ;;
    esac
done
[ ${#files[@]} = 2 ] || die "$usage"
zip=${files[0]}
sums=${files[1]}

# Who runs it, and with which of the host's tools, before the download is read: the checks need
# Python and git, the build mmdebstrap, the user namespace's id maps and Debian's keyring, and the
# user subordinate ids. What these say, the advice to run a root command among it, comes from
# facts about the host alone.
tools=("${check_tools[@]}")
[ $dry_run = 1 ] || tools+=("${debian_root_tools[@]}")
if [ "$(id -u)" = 0 ]; then
    sudo_user=0
    [ -z "${SUDO_UID:-}" ] || [ "$SUDO_UID" = 0 ] || sudo_user=1
    [ $sudo_user = 1 ] || [ $dry_run = 1 ] ||
        die "run this as an ordinary user, not as root: it makes its Debian root inside a user namespace, which root does not get (under sudo it goes on as the user who called it)"
    install_packages "${tools[@]}" || die "could not install ${tools[*]}"
    if [ $sudo_user = 1 ]; then
        echo "Going on as the user who called sudo, $(id -nu "$SUDO_UID")."
        exec setpriv --reuid="$SUDO_UID" --regid="${SUDO_GID:-$SUDO_UID}" --init-groups \
            env -u SUDO_UID -u SUDO_GID -u SUDO_USER -u SUDO_COMMAND \
            HOME="$(getent passwd "$SUDO_UID" | cut -d: -f6)" USER="$(id -nu "$SUDO_UID")" \
            LOGNAME="$(id -nu "$SUDO_UID")" "$0" "${arguments[@]}"
    fi
fi
lacking=$(missing_packages "${tools[@]}")
[ -z "$lacking" ] ||
    die "this needs Debian's packages $lacking; install them with: sudo apt-get install $lacking (or run this under sudo, which installs them and does the rest as you), then run it again"
[ $dry_run = 1 ] || subordinate_ids_checked
[ -f "$zip" ] || die "no zip at $(release_files shown "$zip")"
[ -f "$sums" ] || die "no SHA256SUMS at $(release_files shown "$sums")"

# The download copied once into the work folder: from here on only the copies are read.
work_folder rebuild
trap finish EXIT
mkdir "$work/zip" "$work/sums"
zip_copy=$work/zip/${zip##*/}
sums_copy=$work/sums/${sums##*/}
release_files copy zip "$zip" "$zip_copy" || exit 2
release_files copy sums "$sums" "$sums_copy" || exit 2
# The two files' names as they may be printed, whatever the download came with.
zip_name=$(release_files shown "${zip##*/}")
sums_name=$(release_files shown "${sums##*/}")

# The download and its record, before anything is downloaded: the commit first, then the
# packages, held to those the commit declares.
release_files check "$zip_copy" "$sums_copy" || exit 2
commit=$(release_files commit "$zip_copy") || exit 2

# Only the project's own commits: those in the history of its main branch.
main_branch
outside=""
if ! plain_git -C "$root" cat-file -e "$commit^{commit}" 2>/dev/null; then
    die "this clone does not have commit $commit, which BUILDINFO.txt names: fetch it by bringing this clone's $branch up to date (git fetch, or git pull), and run this again; if it still lacks the commit, the project's published history does not hold it, and nothing of it was built"
elif ! plain_git -C "$root" merge-base --is-ancestor "$commit" "$history"; then
    outside="commit $commit, which BUILDINFO.txt names, is not in the history of this clone's $branch, so it is not part of the project's published history: it may be a pull request's"
    [ $any_commit = 1 ] || die "$outside. Nothing was downloaded or built. To build it all the same, run this again with --any-commit: identical then means only that the zip was built from that commit, not that it is the project's source"
    echo "warning: $outside; built all the same, as --any-commit asks."
fi
record=$(release_files buildinfo "$zip_copy" "$root") || exit 2
release=$(sed -n 's/^release //p' <<<"$record")
suite=$(sed -n 's/^suite //p' <<<"$record")
archive_date=$(sed -n 's/^archive //p' <<<"$record")
snapshot=$(sed -n 's/^snapshot //p' <<<"$record")
mapfile -t listed < <(sed -n 's/^package \([^ ]*\) \(.*\)$/\1=\2/p' <<<"$record")
mapfile -t needs < <(sed -n 's/^needs //p' <<<"$record")

echo "$zip_name matches $sums_name. It was built from commit $commit (in the history of $branch) on $release, with:"
printf '  %s\n' "${listed[@]}"
echo "The package build also needs: ${needs[*]}"
[ $dry_run = 0 ] || exit 0

release_build_steps "$work" "$commit" "$archive_date" "$work/out" || die "git could not check out $commit"
# The listed packages reach the root's steps through a file of the work folder, one name=version
# a line, copied into the root's /tmp (the steps run as the namespace's root, which cannot read
# the work folder itself), and apt as name=version: no name of Debian's syntax starts with a
# hyphen.
printf '%s\n' "${listed[@]}" >"$work/listed"
archive=${mirror:-"Debian's archive"}
echo "Making a fresh Debian $suite root as $(id -un) in a user namespace, from $archive, with the"
echo "${#listed[@]} listed packages and ${needs[*]}, and building commit $commit in it with no network..."
start=$SECONDS
if ! in_fresh_debian_root "$suite" "$mirror" "$work/log" "${listed[@]}" "${needs[@]}" -- \
    "copy-in $work/listed /tmp" "$(root_hook installed_as_listed)" "${release_steps[@]}"; then
    refused=$(root_failure "$work/log" "$mirror")
    [ -z "$refused" ] || {
        root_log_end "$work/log"
        die "$refused"
    }
    mapfile -t gone < <(sed -n "s/^E: Version '\(.*\)' for '\(.*\)' was not found\$/\2 \1/p" "$work/log")
    [ ${#gone[@]} != 0 ] || {
        root_log_end "$work/log"
        die "making the root or building in it failed (above, the end of its log)"
    }
    if [ -n "$archive_date" ]; then
        since=$snapshot
        when="The release was built from Debian's archive as it stood at $archive_date. A snapshot a day
later holds the same packages of its suite, which changes only at a point release (snapshots are
taken every six hours; the month's are listed at
https://snapshot.debian.org/archive/debian/?year=${since:0:4}&month=${since:4:2}):"
    else
        since=$(TZ=UTC plain_git -C "$root" log -1 --format=%cd --date=format-local:%Y%m%dT%H%M%SZ "$commit")
        when="Its record does not give the time of the archive it was built from; the
source commit's time, $since, comes before the build (a later one may be needed):"
    fi
    die "$archive no longer serves $(printf '%s, ' "${gone[@]}" | sed 's/, $//'), which BUILDINFO.txt lists, so nothing was built.
Debian's snapshot archive keeps every version ever published; it shows when each was there at
$(printf '  https://snapshot.debian.org/binary/%s/\n' "${gone[@]%% *}")
Run this again with the archive of such a time. $when
  scripts/rebuild_release.sh --mirror https://snapshot.debian.org/archive/debian/$since/$([ $any_commit = 0 ] || echo " --any-commit") $(env LC_ALL=C printf '%q %q' "$zip" "$sums")"
fi
echo "Rebuilt in $((SECONDS - start)) s."
echo "Each file of $sums_name, against the build:"
# The verdict: the build against the copies that were checked, whatever the download folder holds
# now.
status=0
compared=1
release_files compare "$sums_copy" "$work/out/package" "$zip_copy" || status=$?
[ -z "$outside" ] || echo "NOTE: $outside. Identical means built from commit $commit, not the project's source."
exit $status
