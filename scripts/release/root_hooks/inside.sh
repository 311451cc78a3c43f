#!/bin/sh
# Runs a command inside a fresh Debian root, for its steps (scripts/release/steps.sh), from a
# clean environment: the variables the command needs are given as NAME=VALUE before it.
#   sh inside.sh ROOT [NAME=VALUE...] COMMAND [ARG...]
set -eu
root=$1
shift
exec chroot "$root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb "$@"
