#!/usr/bin/env bash
# The steps the developers' scripts and the tests share, written once: setting up the machine,
# building a preset, running a program under Wine in a fresh folder, naming a path for the person
# who ran the script, reading a table of the DLL, copying the work tree, reading a table of
# "key: value" blocks, and checks that go on after a failure. What a release's build and rebuild
# run (a Debian root, the release's build steps, main's history, the release's files, failing with
# a message) is scripts/release/steps.sh, sourced here. Sourced; run as "lib.sh FUNCTION ARG...",
# it runs one of them (CTest prepares Wine that way).

source "$(dirname "${BASH_SOURCE[0]}")/release/steps.sh"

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

# Installs the Debian packages the build and the tests need, where they are missing (a fresh
# Debian root's tools and gpg for the test of a forged archive among them). For Debian 12 or 13,
# as root or with sudo. Every name is Debian's unversioned one, which follows the release's own
# compiler.
set_up_machine() {
    install_packages cmake make git zip g++ libgtest-dev clang clang-format libclang-rt-dev \
        libfast-float-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 \
        python3-pefile python3-debian "${debian_root_tools[@]}" gnupg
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
    find_wine
    export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY
    # Wine 10's display drivers look for a runtime folder, and say so on every start where a
    # root shell without a login session has none.
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        export XDG_RUNTIME_DIR="$build/runtime"
        mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Preparing the Wine prefix in $WINEPREFIX (first use only)..."
        "$wine" wineboot --init >/dev/null 2>&1
        "$wineserver" --wait 2>/dev/null || true
    fi
    [ -f "$WINEPREFIX/system.reg" ] || die "Wine could not make its prefix in $WINEPREFIX"
}

# Wine's own program, in $wine, and its server beside it, in $wineserver.
find_wine() {
    wine=/usr/lib/wine/wine64
    [ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
    wineserver=$(dirname "$wine")/wineserver
}

# Stops the Wine server of a build's prefix, once no test needs it, and removes the folder that
# Debian's Wine made for it in the temporary folder (a wine-XXXXXX holding server-DEVICE-INODE of
# the prefix), which every new build folder would otherwise leave there.
#   wine_done BUILD
wine_done() {
    local prefix server folder
    prefix=$(realpath "$1")/wine-prefix
    [ -d "$prefix" ] || return 0
    find_wine
    WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    server=server-$(stat -c %D "$prefix")-$(printf %x "$(stat -c %i "$prefix")")
    for folder in "${TMPDIR:-/tmp}"/wine-*/"$server"; do
        [ ! -d "$folder" ] || rm -rf "$(dirname "$folder")"
    done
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

# The last frame's values that tests/wine/play_scenario.sh writes beside its picture, one
# "key: value" a line.
#   last_frame_values BUILD NAME
last_frame_values() {
    echo "$(run_folder "$1" "$2")/last_frame.txt"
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

# Reads a table of a PE file (the DLL): scripts/release/pe_file.py, run by Debian's own Python,
# which has pefile, whatever python3 comes first on the PATH.
#   pe_file imports|exports|version|sections FILE
pe_file() {
    /usr/bin/python3 "$root/scripts/release/pe_file.py" "$@"
}

# Copies the work tree's files as they are, committed or not (but for those git ignores), from
# SOURCE into DEST; files deleted in the work tree are deleted in DEST too.
copy_work_tree() {
    local source=$1 dest=$2
    (cd "$source" && git ls-files -z --deleted) | (cd "$dest" && xargs -0 -r rm -f)
    # shellcheck disable=SC2016 # expanded by the sh that xargs runs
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
