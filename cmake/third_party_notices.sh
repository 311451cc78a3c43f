#!/usr/bin/env bash
# Writes THIRD-PARTY-NOTICES.txt for WaypointDistance.asi from its build: every archive member
# and object that the link map shows came in from outside the project, and every header-only
# library its objects were compiled with, each with its Debian package (dpkg -S) and the notice
# that packaging/third_party.txt gives for it, copied out of the package's copyright file.
# Fails, naming it, on a piece that no block covers and on a block that covers no piece.
#
# Usage: third_party_notices.sh LINK_MAP OBJECT_LIST HEADER_COPY HEADER_ORIGIN TABLE OUTPUT
#   OBJECT_LIST    a file naming the plugin's objects, one a line; each object's OBJECT.d lists
#                  the headers it was compiled with
#   HEADER_COPY    the build's copy of an outside header folder, HEADER_ORIGIN the folder copied
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
map=$1
objects=$2
header_copy=$(realpath "$3")
header_origin=$4
table=$5
output=$6

# "name<TAB>path" for each outside piece: archive members and objects from the link map, then
# the headers of the copied folder that the objects were compiled with.
pieces() {
    sed -n '/^Archive member included/,/^Memory Configuration/p' "$map" |
        grep -oE '^/[^ ()]+\.a\([^)]+\)' | while IFS= read -r member; do
            archive=${member%%(*}
            printf '%s(%s)\t%s\n' "$(basename "$archive")" "${member#*(}" "$(realpath "$archive")"
        done | sed 's/)(/(/; s/))\t/)\t/'
    grep -oE '^LOAD /[^ ]+\.o$' "$map" | cut -c6- | grep -v '\.ltrans' | while IFS= read -r object; do
        printf '%s\t%s\n' "$(basename "$object")" "$(realpath "$object")"
    done
    while IFS= read -r object; do
        [ ! -f "$object.d" ] || cat "$object.d"
    done <"$objects" | tr ' \\' '\n\n' | grep -F "$header_copy/" | sort -u |
        while IFS= read -r header; do
            name=${header#"$header_copy/"}
            printf '%s\t%s\n' "$name" "$header_origin/$name"
        done
}

# The copyright and licence of the stanza whose Files: field starts with pattern, and the text
# of each licence it names that has a paragraph of its own.
stanza() {
    local copyright=$1 pattern=$2
    awk -v pattern="$pattern" '
        BEGIN {RS = ""; FS = "\n"}
        {
            files = $1; sub(/^Files: */, "", files)
            if ($1 ~ /^Files:/ && files == pattern) {
                keep = 0
                for (i = 2; i <= NF; i++) {
                    if ($i ~ /^Copyright:/ || $i ~ /^License:/) keep = 1
                    else if ($i ~ /^[A-Za-z-]+:/) keep = 0
                    if (keep) print $i
                    if ($i ~ /^License:/) { name = $i; sub(/^License: */, "", name); licence = name }
                }
                found = 1
            }
            if ($1 ~ /^License:/) { name = $1; sub(/^License: */, "", name); paragraphs[name] = $0 }
        }
        END {
            if (!found) exit 1
            n = split(licence, names, / or | and |, /)
            for (i = 1; i <= n; i++) {
                if (!(names[i] in paragraphs)) continue
                text = paragraphs[names[i]]
                if (n == 1) sub(/^[^\n]*\n/, "", text)
                print text
            }
        }' "$copyright"
}

declare -A package_of used
mapfile -t piece_lines < <(pieces | sort -u)
mapfile -t block_lines < <(read_blocks "$table" package pieces what notice)
notices=""
declare -A package_of_path
while IFS= read -r found; do
    package_of_path[${found#*: }]=${found%%: *}
done < <(printf '%s\n' "${piece_lines[@]}" | cut -f2 | sort -u | xargs dpkg -S 2>/dev/null || true)
for line in "${piece_lines[@]}"; do
    package_of[${line%%$'\t'*}]=${package_of_path[${line#*$'\t'}]:-}
done

for index in "${!block_lines[@]}"; do
    IFS=$'\x1f' read -r package patterns what notice <<<"${block_lines[$index]}"
    names=()
    for name in "${!package_of[@]}"; do
        [ "${package_of[$name]}" = "$package" ] || continue
        for pattern in $patterns; do
            # shellcheck disable=SC2053
            if [[ $name == $pattern ]] && [ -z "${used[$name]:-}" ]; then
                names+=("$name")
                used[$name]=1
                break
            fi
        done
    done
    if [ ${#names[@]} = 0 ]; then
        fail "packaging/third_party.txt has a notice for $package ($patterns), which the DLL no longer links"
        continue
    fi
    version=$(dpkg-query -W -f='${Version}' "$package")
    listed=$(printf '%s\n' "${names[@]}" | LC_ALL=C sort | tr '\n' ' ' | fold -s -w 92 | sed 's/^/  /; s/ *$//')
    notices+=$'\n\n'"$what"$'\n'"$(tr -c '\n' - <<<"$what")"$'\n'
    notices+="From $package $version:"$'\n'"$listed"$'\n'
    if [ "${notice%%:*}" = none ]; then
        notices+=$(fold -s -w 92 <<<"No notice is needed: ${notice#none: }." | sed 's/ *$//')$'\n'
    else
        copyright=/usr/share/doc/$package/copyright
        text=$(stanza "$copyright" "${notice#Files: }") ||
            { fail "$copyright has no stanza 'Files: ${notice#Files: }'"; continue; }
        notices+="Its notice, from $copyright (${notice}):"$'\n\n'"$text"$'\n'
    fi
done

for name in "${!package_of[@]}"; do
    [ -n "${used[$name]:-}" ] || fail "$name (from ${package_of[$name]:-no Debian package}) came into the DLL, but packaging/third_party.txt gives it no notice"
done
[ $failed = 0 ] || exit 1

{
    echo "Third-party notices for WaypointDistance.asi"
    echo "============================================"
    echo
    echo "WaypointDistance.asi is the project's own code, under the MIT licence in LICENSE.txt,"
    echo "linked with the pieces below from Debian 12 packages, as the link map of this very build"
    echo "shows them, with the notices their licences ask to go with every copy."
    printf '%s' "$notices" | sed 's/^ \.$//'
} >"$output"
