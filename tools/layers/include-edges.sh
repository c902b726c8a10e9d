#!/usr/bin/env bash
# Lists the include edges between the source folders, with how many includes make each,
# and marks the edges that go against tools/layers/layers.txt.
#   include-edges.sh           the table of edges (folder -> folder: count)
#   include-edges.sh --check   only the includes against the layers, as file:line; exits 1
#                              when there is one (the build runs this)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
layers="$root/tools/layers/layers.txt"
mode="${1:-table}"

declare -A allowed
while IFS=: read -r folder uses; do
    [[ -z "$folder" || "$folder" == \#* ]] && continue
    allowed[$folder]=" $folder ${uses} "
done <"$layers"

# folder:file:line:included-folder for every quoted include of a project header.
edges() {
    local folder
    for folder in "${!allowed[@]}"; do
        [ -d "$root/$folder" ] || continue
        (cd "$root" && grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' \
            --include='*.h' --include='*.cpp' "$folder" || true) |
            sed -E 's/^([^:]+):([0-9]+):.*"([a-z]+)\/$/\1:\2:\3/' |
            while IFS=: read -r file line target; do
                [ -n "${allowed[$target]+x}" ] || continue
                echo "$folder:$file:$line:$target"
            done
    done
}

bad=0
case "$mode" in
--check)
    while IFS=: read -r folder file line target; do
        if [[ "${allowed[$folder]}" != *" $target "* ]]; then
            echo "$file:$line: $folder/ may not include $target/ (see tools/layers/layers.txt)" >&2
            bad=1
        fi
    done < <(edges)
    exit "$bad"
    ;;
table)
    edges | awk -F: '{ print $1 " -> " $4 }' | sort | uniq -c | sort -k2,2 -k1,1nr |
        while read -r count folder arrow target; do
            mark=""
            [[ "${allowed[$folder]}" == *" $target "* ]] || mark="   <- against the layers"
            [ "$folder" = "$target" ] && continue
            printf '%-9s -> %-9s %4d%s\n' "$folder" "$target" "$count" "$mark"
        done
    ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac
