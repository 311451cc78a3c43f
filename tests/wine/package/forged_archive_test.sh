#!/usr/bin/env bash
# A fresh Debian root (in_fresh_debian_root) refuses an archive whose InRelease Debian's archive
# keyring did not sign, even on a host whose apt trusts the key that signed it, and root_failure
# says so in words. The forged archive, signed by a throwaway key or not signed at all, is served
# on the loopback alone over http:// and read as a local copy through file://. Needs mmdebstrap's
# unshare mode: root, or a user with subordinate ids. Each root is bounded in time, and the server,
# gpg's agent and the folder go at the end, whatever happened.
#
# Usage: forged_archive_test.sh
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib.sh"

seconds_per_root=120
suite=$(debian_codename publishes)
work=$(mktemp -d "${TMPDIR:-/tmp}/waypoint-forged-archive.XXXXXX")
server=""
export GNUPGHOME="$work/gnupg"
trap '{ [ -z "$server" ] || kill "$server"; gpgconf --kill all; } 2>/dev/null || true; rm -rf "$work"' EXIT

# Two archives of one release each, its index listing one package: one signed by a throwaway
# key, one whose InRelease is its Release text unsigned.
mkdir -m 700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key "Not Debian's archive" ed25519 sign never
key=$(gpg --batch --quiet --with-colons --list-keys | awk -F: '$1 == "pub" {print $5; exit}')
architecture=$(dpkg --print-architecture)
for archive in signed unsigned; do
    dists="$work/archives/$archive/dists/$suite"
    mkdir -p "$dists/main/binary-$architecture"
    printf 'Package: forged\nVersion: 1\nArchitecture: %s\n' "$architecture" >"$dists/main/binary-$architecture/Packages"
    index="main/binary-$architecture/Packages"
    cat >"$work/Release" <<RELEASE
Origin: Debian
Suite: $suite
Codename: $suite
Date: $(date -Ru)
Architectures: $architecture
Components: main
SHA256:
 $(sha256sum <"$dists/$index" | cut -d' ' -f1) $(stat -c %s "$dists/$index") $index
RELEASE
    if [ $archive = signed ]; then
        gpg --batch --quiet --clearsign -o "$dists/InRelease" "$work/Release"
    else
        cp "$work/Release" "$dists/InRelease"
    fi
done
# The host's apt trusts the throwaway key, as it may trust keys of other archives; apt's user
# reads it, and the archives, from the work folder.
chmod go+rx "$work"
mkdir "$work/trusted"
gpg --batch --export "$key" >"$work/trusted/forged.gpg"
printf 'Dir::Etc::TrustedParts "%s/trusted/";\n' "$work" >"$work/apt.conf"

python3 -u -m http.server --bind 127.0.0.1 --directory "$work/archives" 0 >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
    port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\) .*/\1/p' "$work/server.log")
    [ -z "$port" ] || break
    sleep 0.2
done
[ -n "$port" ] || { echo "FAIL: the loopback server did not start: $(cat "$work/server.log")"; exit 1; }

# archive, how it is read, and what the refusal names, as an extended regular expression: Debian
# 12's apt names the key it lacks where a key it does not trust signed the release; Debian 13's,
# which checks signatures with sqv, says only that the release is not signed.
cases="signed http://127.0.0.1:$port/signed/ NO_PUBKEY $key|is not signed
signed file://$work/archives/signed/ NO_PUBKEY $key|is not signed
unsigned http://127.0.0.1:$port/unsigned/ Clearsigned file isn't valid
unsigned file://$work/archives/unsigned/ Clearsigned file isn't valid"
while read -r archive mirror expected; do
    log="$work/$archive.log"
    if APT_CONFIG="$work/apt.conf" timeout "$seconds_per_root" \
        bash "$root/scripts/lib.sh" in_fresh_debian_root "$suite" "$mirror" "$log" --; then
        fail "a root was made from the $archive archive at $mirror"
        continue
    fi
    refused=$(root_failure "$log" "$mirror")
    [[ $refused == "the archive at $mirror did not verify: "* && ${refused#*did not verify: } =~ $expected ]] ||
        fail "the $archive archive at $mirror was not refused for '$expected', but: ${refused:-$(tail -n 5 "$log")}"
done <<<"$cases"
checks_done "forged archives refused: $(cut -d' ' -f2 <<<"$cases" | tr '\n' ' ')"
