#!/usr/bin/env bash
# Checks that the prover's layers only use the layers below them.
#
#   check_layers.sh link    LAYER:ARCHIVE ...   (bottom layer first)
#   check_layers.sh include SOURCE_DIR LAYER ... (bottom layer first)
#
# link: a symbol that a layer's archive needs and that only a higher
# layer's archive defines is an upward call.  Symbols that no layer
# defines come from the system libraries.
# include: an #include "L/..." in prover/K/ where L is a layer above K.
set -euo pipefail
mode=${1:?usage: check_layers.sh link|include ...}
shift
bad=0

if [[ $mode == link ]]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  rank=0
  for entry in "$@"; do
    layer=${entry%%:*}
    archive=${entry#*:}
    if [[ ! -f $archive ]]; then
      echo "missing layer archive $archive" >&2
      exit 2
    fi
    # nm exits non-zero on members without symbols; those add nothing.
    { nm --defined-only -g "$archive" 2>/dev/null || true; } | awk -v r=$rank -v l="$layer" \
      'NF >= 3 && $2 ~ /^[TDBRVWGSu]$/ { print $3, r, l }' >>"$tmp/defs"
    { nm -u "$archive" 2>/dev/null || true; } | awk -v r=$rank -v l="$layer" -v a="$archive" \
      'NF >= 2 && $1 == "U" { print $2, r, l }' >>"$tmp/uses"
    rank=$((rank + 1))
  done
  # For each needed symbol, the lowest layer that defines it.
  sort -k1,1 -k2,2n "$tmp/defs" | awk '!seen[$1]++ { print $1, $2, $3 }' >"$tmp/lowest"
  sort -u "$tmp/uses" | sort -k1,1 >"$tmp/uses.sorted"
  join "$tmp/uses.sorted" "$tmp/lowest" | awk '$4 > $2 { print $3 " needs " $1 ", defined only in " $5 }' \
    | c++filt >"$tmp/upward"
  if [[ -s $tmp/upward ]]; then
    echo "Upward calls between layers:"
    cat "$tmp/upward"
    bad=1
  fi
elif [[ $mode == include ]]; then
  src=${1:?source dir}
  shift
  layers=("$@")
  declare -A rank
  for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
  for layer in "${layers[@]}"; do
    dir=$src/$layer
    [[ -d $dir ]] || continue
    while IFS= read -r hit; do
      file=${hit%%:*}
      target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$hit")
      if [[ -n ${rank[$target]+x} && ${rank[$target]} -gt ${rank[$layer]} ]]; then
        echo "${file#$src/} includes a header of the higher layer $target: ${hit#*:}"
        bad=1
      fi
    done < <(grep -HnE '^#include "[a-z_]+/' "$dir"/*.h "$dir"/*.cpp 2>/dev/null || true)
  done
else
  echo "unknown mode $mode" >&2
  exit 2
fi
exit $bad
