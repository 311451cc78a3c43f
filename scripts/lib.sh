#!/usr/bin/env bash
# The steps the project's scripts share, written once: setting up the machine, building a
# preset, running a program under Wine in a fresh folder, naming a path for the person who ran
# the script, reading a table of the DLL, reading a published release's files, making a fresh
# Debian root, copying the work tree, reading a table of "key: value" blocks, and failing with a
# message. Sourced; run as "lib.sh FUNCTION ARG...", it runs one of them (CTest prepares Wine
# that way).

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Stops the script with a message.
die() {
    echo "error: $*" >&2
    exit 1
}

# A check that goes on after a failure: fail says what failed, checks_done ends the script,
# saying what passed when nothing failed.
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
checks_done() {
    [ $failed = 0 ] && echo "$*"
    exit $failed
}

# Installs the Debian packages the build and the tests need, where they are missing. For Debian
# 12 or 13, as root or with sudo. Every name is Debian's unversioned one, which follows the
# release's own compiler.
set_up_machine() {
    install_packages cmake make git zip g++ libgtest-dev clang clang-format libclang-rt-dev \
        libfast-float-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 \
        python3-pefile python3-debian
}

# Installs those of the given Debian packages that are missing, as root or with sudo.
install_packages() {
    local missing=() package sudo=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} = 0 ] && return 0
    echo "Installing: ${missing[*]}"
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}

# Configures a preset and builds it, or the given targets of it, quietly but for warnings and
# errors.
build_preset() {
    local preset=$1 targets=()
    shift
    [ $# = 0 ] || targets=(--target "$@")
    (cd "$root" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" "${targets[@]}" >/dev/null)
}

# Wine for the tests: no display, no debug output, the prefix inside the build folder, made on
# first use. Sets $wine.
wine_prefix() {
    local build
    build=$(realpath "$1")
    wine=/usr/lib/wine/wine64
    [ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
    export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY
    # Wine 10's display drivers look for a runtime folder, and say so on every start where a
    # root shell without a login session has none.
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        export XDG_RUNTIME_DIR="$build/runtime"
        mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Preparing the Wine prefix in $WINEPREFIX (first use only)..."
        "$wine" wineboot --init >/dev/null 2>&1
        "$(dirname "$wine")/wineserver" --wait 2>/dev/null || true
    fi
    [ -f "$WINEPREFIX/system.reg" ] || die "Wine could not make its prefix in $WINEPREFIX"
}

# The folder in which run_under_wine runs a program under the given name.
run_folder() {
    echo "$(realpath "$1")/runs/$2"
}

# The picture of the last frame that tests/wine/play_scenario.sh draws in a scenario's folder.
#   last_frame_picture BUILD NAME
last_frame_picture() {
    echo "$(run_folder "$1" "$2")/last_frame.svg"
}

# A path as the person who ran the script can open it: relative to their current folder when it
# lies below it, else absolute.
path_from_here() {
    realpath -m --relative-base="$PWD" "$1"
}

# Runs a Windows program under Wine in a fresh folder, BUILD/runs/NAME, holding the program and
# the files it needs (paths inside BUILD, or absolute), with the arguments after "--":
#   run_under_wine BUILD NAME PROGRAM [FILE...] [-- ARGUMENT...]
run_under_wine() {
    local build folder program
    build=$(realpath "$1")
    folder=$(run_folder "$build" "$2")
    program=$(basename "$3")
    shift 2
    wine_prefix "$build"
    rm -rf "$folder"
    mkdir -p "$folder"
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        case $1 in
        /*) cp "$1" "$folder/" ;;
        *) cp "$build/$1" "$folder/" ;;
        esac
        shift
    done
    [ $# = 0 ] || shift
    (cd "$folder" && "$wine" "$program" "$@")
}

# Reads a table of a PE file (the DLL): tests/wine/dll/pe_file.py, run by Debian's own Python,
# which has pefile, whatever python3 comes first on the PATH.
#   pe_file imports|exports|version|sections FILE
pe_file() {
    /usr/bin/python3 "$root/tests/wine/dll/pe_file.py" "$@"
}

# Reads a published release's files (the zip, SHA256SUMS and the BUILDINFO.txt in the zip), or
# compares a build with them: scripts/release_files.py, run by Debian's own Python like pe_file.
#   release_files check|buildinfo|compare ARG...
release_files() {
    /usr/bin/python3 "$root/scripts/release_files.py" "$@"
}

# The codename of a Debian release the project builds on, given its number or its codename
# (scripts/debian_releases.txt); fails for any other.
#   debian_codename 12|13|bookworm|trixie
debian_codename() {
    awk -v asked="$1" '!/^#/ && NF == 2 && (asked == $1 || asked == $2) {print $2; found = 1} END {exit !found}' \
        "$root/scripts/debian_releases.txt"
}

# A fresh Debian root, for scripts/fresh_debian.sh and scripts/rebuild_release.sh: made with
# debootstrap (the minimal variant, and git) under $TMPDIR (default /var/tmp), with /proc, /dev/pts
# and /dev/shm mounted. At exit, what still runs inside it is ended, what was mounted is unmounted,
# last first, and the root is removed only when none of it is mounted any more; else it is left,
# and the script fails. Needs root.
#   make_debian_root SUITE [MIRROR]     sets $debian_root; MIRROR serves every package of the root
#   in_debian_root DIR COMMAND...       runs COMMAND in DIR inside the root, with a clean environment
make_debian_root() {
    local suite=$1 mirror=${2:-}
    debian_work=$(mktemp -d "${TMPDIR:-/var/tmp}/waypoint-debian-$suite.XXXXXX")
    debian_root="$debian_work/root"
    debian_mounts=()
    trap remove_debian_root EXIT
    echo "Making a fresh Debian $suite root in $debian_root..."
    debootstrap --variant=minbase --include=git "$suite" "$debian_root" ${mirror:+"$mirror"} \
        >"$debian_work/debootstrap.log" 2>&1 || {
        tail -n 20 "$debian_work/debootstrap.log" >&2
        die "debootstrap could not make a root of Debian $suite from ${mirror:-the default archive}"
    }
    cp /etc/resolv.conf "$debian_root/etc/resolv.conf"
    mount_in_debian_root /proc -t proc proc
    mount_in_debian_root /dev/pts -t devpts devpts
    mount_in_debian_root /dev/shm -t tmpfs tmpfs
}

mount_in_debian_root() {
    local target="$debian_root$1"
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    debian_mounts+=("$target")
}

in_debian_root() {
    local dir=$1
    shift
    chroot "$debian_root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        TERM="${TERM:-dumb}" bash -c 'cd "$1" && shift && "$@"' bash "$dir" "$@"
}

# The processes still running inside the root (Wine's server, say), one PID a line.
processes_in_debian_root() {
    local link
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" != "$debian_root" ] || basename "$(dirname "$link")"
    done
}

remove_debian_root() {
    local status=$? i tries=0
    processes_in_debian_root | xargs -r kill -KILL 2>/dev/null || true
    while [ -n "$(processes_in_debian_root)" ] && [ $tries -lt 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    for ((i = ${#debian_mounts[@]} - 1; i >= 0; i--)); do
        umount "${debian_mounts[$i]}" || true
    done
    for ((i = ${#debian_mounts[@]} - 1; i >= 0; i--)); do
        if mountpoint -q "${debian_mounts[$i]}"; then
            echo "error: ${debian_mounts[$i]} is still mounted; $debian_work is left for you to unmount and remove" >&2
            exit 1
        fi
    done
    rm -rf --one-file-system "$debian_work"
    exit $status
}

# Copies the work tree's files as they are, committed or not (but for those git ignores), from
# SOURCE into DEST; files deleted in the work tree are deleted in DEST too.
copy_work_tree() {
    local source=$1 dest=$2
    (cd "$source" && git ls-files -z --deleted) | (cd "$dest" && xargs -0 -r rm -f)
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -C "$dest" -xf -
}

# Prints a table of blocks, one a line, with the values of the given keys separated by \x1f.
# A block is a run of "key: value" lines ended by an empty line; lines starting with # are notes.
#   read_blocks FILE KEY...
read_blocks() {
    local file=$1
    shift
    awk -v keys="$*" 'BEGIN {n = split(keys, names, " ")}
        function flush(   i, line) {
            if (!started) return
            line = ""
            for (i = 1; i <= n; i++) line = line (i > 1 ? "\x1f" : "") values[names[i]]
            print line
            delete values
            started = 0
        }
        /^#/ {next}
        /^$/ {flush(); next}
        {key = $0; sub(/:.*/, "", key); value = $0; sub(/^[^:]*: ?/, "", value); values[key] = value; started = 1}
        END {flush()}' "$file"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    "$@"
fi
