#!/usr/bin/env bash
# What a release's build and a player's rebuild of it run, apart from the developers' helpers
# (scripts/lib.sh, which sources this file): reading a published release's files, naming a Debian
# release, making a fresh Debian root, saying why apt refused its archive and building a release
# in it, running git on the project's own history, installing the host's tools, and failing with a
# message. Sourced: the variables it sets are read by the scripts that source it.
# shellcheck disable=SC2034

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Stops the script with a message, in printable ASCII whatever a path or a tool's words hold, and
# the exit status $die_status: 1 unless the script that sources this file sets another.
die() {
    printf 'error: %s\n' "$*" | tr -c '\n -~' '?' >&2
    exit "${die_status:-1}"
}

# Installs those of the given Debian packages that are missing, as root or with sudo.
install_packages() {
    local missing sudo=()
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing: $missing"
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    # shellcheck disable=SC2086 # one word a package
    "${sudo[@]}" apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q $missing
}

# Those of the given Debian packages that are not installed, on one line.
missing_packages() {
    local package missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    echo "${missing[*]}"
}

# Reads a published release's files (the zip, SHA256SUMS and the BUILDINFO.txt in the zip), or
# compares a build with them: scripts/release/release_files.py, run by Debian's own
# Python, which has pefile, whatever python3 comes first on the PATH.
#   release_files check|buildinfo|packages|needs|compare ARG...
release_files() {
    /usr/bin/python3 "$root/scripts/release/release_files.py" "$@"
}

# The codename of a Debian release the project builds on, given its number, its codename, or
# "publishes" for the one that builds the published zips (scripts/debian_releases.txt); fails for
# any other.
#   debian_codename 12|13|bookworm|trixie|publishes
debian_codename() {
    awk -v asked="$1" '!/^#/ && NF >= 2 && (asked == $1 || asked == $2 || asked == $3) {print $2; found = 1}
        END {exit !found}' "$root/scripts/debian_releases.txt"
}

# A fresh Debian root, for scripts/fresh_debian.sh and the release's builds: made by mmdebstrap in
# its unshare mode, which for an ordinary user makes it inside a user namespace (for root, in
# namespaces of its own but as the host's root: the rebuild of a download refuses root). It holds
# apt and the given packages (name or name=version, without their recommends) from the release's
# own suite alone, whose signatures apt checks against Debian's archive keyring and no other
# (root_hooks/own_suite_only.sh). Each STEP then runs in turn, and the root is removed at the end,
# whatever happened; mmdebstrap's own output goes to LOG, or where the caller's goes when LOG is
# empty.
#   in_fresh_debian_root SUITE MIRROR LOG PACKAGE... -- STEP...
# MIRROR may be empty, for Debian's archive, or an http://, https:// or file:// URL. A STEP is an
# mmdebstrap customize hook: "copy-in FROM... TO" or "copy-out FROM... TO" copies files (paths
# without spaces), anything else is run by sh with the root's path as "$1", the caller's
# environment, the root's suite as $WAYPOINT_SUITE and the folder of the root's hooks as
# $WAYPOINT_ROOT_HOOKS; "$(root_hook NAME)" runs the hook NAME.sh there. Its hook inside.sh runs a
# command inside the root from a clean environment.
debian_root_tools=(mmdebstrap uidmap debian-archive-keyring)
debian_keyring=/usr/share/keyrings/debian-archive-keyring.gpg
in_fresh_debian_root() {
    local suite=$1 mirror=$2 log=$3 options=() step
    shift 3
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        options+=("--include=$1")
        shift
    done
    [ $# = 0 ] || shift
    for step in "$@"; do
        options+=("--customize-hook=$step")
    done
    subordinate_ids_checked
    # A local copy of an archive lies outside the root, where the root's own apt cannot see it:
    # mmdebstrap's hook mounts it inside while the packages are installed.
    [[ $mirror != file://* ]] || options=(--hook-dir=/usr/share/mmdebstrap/hooks/file-mirror-automount "${options[@]}")
    local make=(env WAYPOINT_SUITE="$suite" WAYPOINT_KEYRING="$debian_keyring" WAYPOINT_ROOT_HOOKS="$root_hooks"
        mmdebstrap --mode=unshare --variant=apt --skip=check/signed-by --setup-hook="$(root_hook own_suite_only)"
        "${options[@]}" "$suite" /dev/null ${mirror:+"$mirror"})
    if [ -n "$log" ]; then without_inherited_fds "${make[@]}" >"$log" 2>&1; else without_inherited_fds "${make[@]}"; fi
}

# Runs a command with no file descriptor open but the standard three. mmdebstrap hands apt a pipe
# by its number, which apt's hook writes to through /bin/sh: Debian's dash reads only one digit
# there, so a pipe numbered 10 or more, as it is where the caller (a test runner, a terminal)
# left descriptors open, fails every root with "Bad fd number".
#   without_inherited_fds COMMAND [ARG...]
without_inherited_fds() {
    (
        for fd in /proc/"$BASHPID"/fd/*; do
            fd=${fd##*/}
            [ "$fd" -le 2 ] || eval "exec $fd>&-"
        done
        exec "$@"
    )
}

# Why apt refused the archive a root's packages came from, read from in_fresh_debian_root's LOG,
# as one line for the player: "the archive at MIRROR did not verify: " (or "Debian's archive did
# not verify: ") and apt's reason: its signature error, a file whose hash or size differs from
# the signed list, or a release that is not signed. Escaped as the release's files are shown;
# nothing where apt refused nothing.
#   root_failure LOG MIRROR    MIRROR empty for Debian's archive
root_failure() {
    local reason archive="Debian's archive"
    reason=$(sed -n -e 's/^W: GPG error: [^ ]* [^ ]* [^ ]*: //p' \
        -e 's/^E: Failed to fetch \([^ ]*\)  \(.*\(mismatch\|unexpected size\|Clearsigned\).*\)$/\1: \2/p' \
        -e "s/^E: \(The repository '.*' \(is not signed\|does not have a Release file\)\.\)\$/\1/p" "$1" |
        head -n 1 | head -c 400)
    [ -n "$reason" ] || return 0
    [ -z "$2" ] || archive="the archive at $(release_files shown "$2")"
    echo "$archive did not verify: $(release_files shown "$reason")"
}

# The end of a root's LOG, on standard error and in printable ASCII, which a script that stops
# because the root failed shows above its reason.
#   root_log_end LOG
root_log_end() {
    tail -n 20 "$1" | tr -c '\n -~' '?' >&2
}

# The scripts a fresh Debian root's steps run, and the step that runs one of them with the root.
#   root_hook NAME    prints the step
root_hooks=$root/scripts/release/root_hooks
root_hook() {
    # shellcheck disable=SC2016 # expanded by the step's own sh
    printf 'sh "$WAYPOINT_ROOT_HOOKS/%s.sh" "$1"' "$1"
}

# A fresh folder for a script's work, removed when the script ends, under $TMPDIR (default /tmp):
# its path must hold no space, since mmdebstrap's copy steps split on spaces.
#   work_folder NAME    sets $work
work_folder() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/waypoint-$1.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    [[ $work != *[[:space:]]* ]] ||
        die "the temporary folder's path holds a space, $work: set TMPDIR to a folder whose path has none"
}

# The package build of a release, for in_fresh_debian_root's steps: a clean checkout of COMMIT,
# made with none of the host's or the user's git configuration in WORK (a path without spaces),
# copied in and built by root_hooks/build_package.sh with no network and with the time of the
# archive recorded: ARCHIVE_DATE, or none where it is empty, or the Date of the root's own Release
# file where it is "root", as a release's build records it. Then SHA256SUMS and the files it names
# are copied out into OUT/package.
#   release_build_steps WORK COMMIT ARCHIVE_DATE OUT    sets $release_steps; COMMIT by its full name
release_build_steps() {
    local work=$1 commit=$2 out=$4
    export WAYPOINT_ARCHIVE_DATE=$3
    # A clone takes the branches alone: the commit is fetched by its name too, since it may lie
    # only in the history of a remote-tracking main that no branch has reached yet.
    plain_git clone -q --no-local --no-checkout "$root" "$work/WaypointDistance" &&
        plain_git -C "$work/WaypointDistance" fetch -q origin "$commit" &&
        plain_git -C "$work/WaypointDistance" checkout -q --detach "$commit" || return 1
    release_steps=("copy-in $work/WaypointDistance /root" "$(root_hook build_package)" "copy-out /root/package $out")
}

# The branch whose history holds the project's published commits: the main of the remote this
# clone came from (the one its main follows, else origin), or else its own main. Fails with git's
# own words where git cannot read the clone, and on a shallow clone, whose history is cut short.
#   main_branch    sets $history, the branch's ref, and $branch, its short name
main_branch() {
    local refused remote
    refused=$(plain_git -C "$root" rev-parse --git-dir 2>&1 >/dev/null) || die "git cannot read this clone, $root: $refused"
    [ "$(plain_git -C "$root" rev-parse --is-shallow-repository)" = false ] ||
        die "this clone is shallow, so it does not hold main's whole history: run git fetch --unshallow, then this again"
    remote=$(plain_git -C "$root" config branch.main.remote || echo origin)
    for history in "refs/remotes/$remote/main" refs/heads/main; do
        branch=${history#refs/*/}
        plain_git -C "$root" rev-parse -q --verify "$history^{commit}" >/dev/null && return 0
    done
    die "this clone has no main branch, whose history holds the project's published commits: clone the project's repository and run this there"
}

# git with none of the host's or the user's configuration, which could change what a checkout
# writes (core.autocrlf, say).
plain_git() {
    GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git "$@"
}

# Fails unless the user has subordinate ids in /etc/subuid and /etc/subgid, which the user
# namespace of in_fresh_debian_root needs; root needs none. A fact about the host alone, so its
# advice may name a root command: the rebuild checks it before it reads the download.
subordinate_ids_checked() {
    local file user
    [ "$(id -u)" != 0 ] || return 0
    user=$(id -un) || die "your user id, $(id -u), has no name, which /etc/subuid needs"
    for file in /etc/subuid /etc/subgid; do
        grep -q "^$user:" "$file" 2>/dev/null ||
            die "your user, $user, has no subordinate ids in $file, which its user namespace needs; add them with: sudo usermod --add-subuids 100000-165535 --add-subgids 100000-165535 $user"
    done
}
