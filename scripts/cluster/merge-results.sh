#!/usr/bin/env bash
# Joins the results files of several batch runs into one.
#
#   scripts/cluster/merge-results.sh OUT PART_DIR...
#
# Every PART_DIR holds the results.csv and results.jsonl of one batch (one
# chunk of problems).  OUT/results.csv gets one header and the rows of all
# parts; OUT/results.jsonl the JSON lines.  An unfinished last line (a part
# that was cut off while writing) is left out; a problem that appears in
# more than one part keeps its first row.
set -euo pipefail
out=${1:?usage: merge-results.sh OUT PART_DIR...}
shift
mkdir -p "$out"
header="problem,status,wall_s,cpu_s,max_rss_kb,strategy,proof_steps,ended"

# The complete lines of a file (those that end with a newline).
complete_lines() { [[ -f $1 ]] && head -n "$(wc -l < "$1")" "$1" || true; }

csv_tmp="$out/.results.csv.new"
json_tmp="$out/.results.jsonl.new"
trap 'rm -f "$csv_tmp" "$json_tmp"' EXIT
echo "$header" > "$csv_tmp"
: > "$json_tmp"
parts=0
for dir in "$@"; do
  [[ -f $dir/results.csv ]] || continue
  first=$(head -n 1 "$dir/results.csv")
  if [[ $first != "$header" ]]; then
    echo "merge-results: $dir/results.csv is not a batch results file" >&2
    exit 1
  fi
  complete_lines "$dir/results.csv" | tail -n +2 >> "$csv_tmp"
  complete_lines "$dir/results.jsonl" >> "$json_tmp"
  parts=$((parts + 1))
done
# First row per problem.  The problem is the first CSV field, quoted when it
# holds a comma or a quote; JSON lines start with {"problem":"...".
awk 'NR == 1 { print; next }
     { key = $0
       if (substr(key, 1, 1) == "\"") { match(key, /^"([^"]|"")*"/); key = substr(key, 1, RLENGTH) }
       else sub(/,.*/, "", key)
       if (!(key in seen)) { seen[key] = 1; print } }' "$csv_tmp" > "$out/results.csv"
awk '{ key = $0; match(key, /^\{"problem":"([^"\\]|\\.)*"/); key = substr(key, 1, RLENGTH)
       if (!(key in seen)) { seen[key] = 1; print } }' "$json_tmp" > "$out/results.jsonl"
echo "merge-results: $parts parts, $(($(wc -l < "$out/results.csv") - 1)) problems in $out/results.csv" >&2
