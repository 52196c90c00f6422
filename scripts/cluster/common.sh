# Shared by parallel.sh and slurm-submit.sh (sourced, not run).

# Writes the problems of LIST|DIR as absolute paths, one a line: a
# directory gives its .p and .tptp files (sorted); a list gives its lines
# without comments, relative paths taken from the list's directory.
cluster_problems() {
  local src=$1
  if [[ -d $src ]]; then
    find "$(cd "$src" && pwd)" -type f \( -name '*.p' -o -name '*.tptp' \) | LC_ALL=C sort
  elif [[ -f $src ]]; then
    local base
    base=$(cd "$(dirname "$src")" && pwd)
    sed -e 's/\r$//' -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' "$src" |
      grep -v -e '^$' -e '^#' |
      while IFS= read -r p; do
        if [[ $p == /* ]]; then printf '%s\n' "$p"; else printf '%s\n' "$base/$p"; fi
      done
  else
    echo "cluster: $src is neither a problem list nor a directory" >&2
    return 1
  fi
}

# Splits the problems into OUT/chunks/chunk-0001.txt ... of at most SIZE
# lines each and prints the number of chunks.
cluster_chunks() {
  local src=$1 out=$2 size=$3
  mkdir -p "$out/chunks"
  rm -f "$out"/chunks/chunk-*.txt
  cluster_problems "$src" > "$out/chunks/all.txt" || return 1
  if [[ ! -s $out/chunks/all.txt ]]; then
    echo "cluster: no problems in $src" >&2
    return 1
  fi
  awk -v dir="$out/chunks" -v size="$size" '
    { n = int((NR - 1) / size) + 1; f = sprintf("%s/chunk-%04d.txt", dir, n); print > f }
    END { print n }' "$out/chunks/all.txt"
}
