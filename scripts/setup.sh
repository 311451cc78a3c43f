#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where they are missing.
# Meant for a Debian 12 or 13 machine, run as root (or through sudo).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
set_up_machine
