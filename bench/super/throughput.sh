#!/usr/bin/env bash
# Throughput of the superposition loop on equal searches: every program
# runs the strategy `super` (sup_sel5_goal) to the same number of given
# clauses (bench/super/throughput.txt: problem, given clauses), so that
# each does the same work, and the user CPU seconds and generated clauses
# per CPU second compare; the ratio column is the first program's CPU
# time over each other's (above 1: faster).
#
#   bench/super/throughput.sh PROG [PROG...]
#
# PROBLEMS names the problem folder (default: ../shared/problems beside the
# checkout); the runs are one at a time.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
problems=$(cd "${PROBLEMS:-$root/../shared/problems}" && pwd)
export TPTP=$problems/tptp
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'problem\tprogram\tgiven\tgenerated\tcpu\tgen/cpu\tratio\n'
while read -r rel given; do
  [[ -z $rel || $rel == \#* ]] && continue
  printf 'set(superposition).\nassign(ordering, kbo).\nassign(selection, 5).\nassign(pick_given_ratio, 2).\nassign(goal_ratio, 3).\nclear(print_given).\nassign(max_given, %s).\n' \
    "$given" >"$tmp/opts.in"
  first=""
  for prog in "$@"; do
    "$prog" --cores 1 --proof=none --strategy none --options "$tmp/opts.in" --time-limit 60 \
      --report "$tmp/report.txt" "$problems/$rel" >/dev/null 2>&1 || true
    g=$(sed -n 's/^clauses given  *\([0-9]*\).*/\1/p' "$tmp/report.txt")
    n=$(sed -n 's/^clauses generated  *\([0-9]*\).*/\1/p' "$tmp/report.txt")
    cpu=$(sed -n 's/^user CPU time  *\([0-9.]*\).*/\1/p' "$tmp/report.txt")
    [[ -z $first ]] && first=$cpu
    awk -v r="$rel" -v p="$prog" -v g="$g" -v n="$n" -v c="$cpu" -v f="$first" \
      'BEGIN { printf "%s\t%s\t%s\t%s\t%s\t%.0f\t%.2f\n", r, p, g, n, c, (c > 0 ? n / c : 0), (c > 0 ? f / c : 0) }'
  done
done <"$root/bench/super/throughput.txt"
