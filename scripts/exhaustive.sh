#!/usr/bin/env bash
# Builds the number text natively and checks it against glibc for every one of the 2^32 float
# bit patterns: "%.1f" of each and its text at the settings file's saved decimals, and that text
# read back as strtod reads it. Prints the mismatch counts and exits non-zero on any. Takes tens
# of minutes on two cores.
#
# Usage: scripts/exhaustive.sh [FIRST COUNT]   (a range of bit patterns instead of all of them)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
set_up_machine
build_preset linux all_floats
LC_ALL=C exec "$root/build/linux/tools/exhaustive/all_floats" "$@"
