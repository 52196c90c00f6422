#!/usr/bin/env bash
# Throughput of the superposition loop on equal searches: every program
# runs the strategy `super` (sup_sel5_goal) to the same number of given
# clauses (bench/super/throughput.txt: problem, given clauses), so that
# each does the same work, and the user CPU seconds and generated clauses
# per CPU second compare; the ratio column is the first program's CPU
# time over each other's (above 1: faster).  CPU time on a shared machine
# varies from run to run by up to a factor 2: REPEAT=N (default 3) runs
# each search N times, the programs taking turns, and keeps the least.
#
#   bench/super/throughput.sh PROG [PROG...]
#
# PROBLEMS names the problem folder (default: ../shared/problems beside the
# checkout); LIST another list of problems and given clauses (default
# bench/super/throughput.txt); EXTRA option commands added to the strategy
# (such as `assign(super_loop, discount).`).  The runs are one at a time.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
problems=$(cd "${PROBLEMS:-$root/../shared/problems}" && pwd)
export TPTP=$problems/tptp
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'problem\tprogram\tgiven\tgenerated\tcpu\tgen/cpu\tratio\n'
while read -r rel given; do
  [[ -z $rel || $rel == \#* ]] && continue
  printf 'set(superposition).\nassign(ordering, kbo).\nassign(selection, 5).\nassign(pick_given_ratio, 2).\nassign(goal_ratio, 3).\nclear(print_given).\nassign(max_given, %s).\n%s\n' \
    "$given" "${EXTRA:-}" >"$tmp/opts.in"
  declare -A best=()
  for ((round = 0; round < ${REPEAT:-3}; round++)); do
    for i in $(seq 1 $#); do
      prog=${!i}
      "$prog" --cores 1 --proof=none --strategy none --options "$tmp/opts.in" --time-limit 60 \
        --report "$tmp/report.$i.txt" "$problems/$rel" >/dev/null 2>&1 || true
      cpu=$(sed -n 's/^user CPU time  *\([0-9.]*\).*/\1/p' "$tmp/report.$i.txt")
      if [[ -z ${best[$i]:-} ]] || awk -v a="$cpu" -v b="${best[$i]}" 'BEGIN { exit !(a < b) }'; then best[$i]=$cpu; fi
    done
  done
  first=""
  for i in $(seq 1 $#); do
    prog=${!i}
    g=$(sed -n 's/^clauses given  *\([0-9]*\).*/\1/p' "$tmp/report.$i.txt")
    n=$(sed -n 's/^clauses generated  *\([0-9]*\).*/\1/p' "$tmp/report.$i.txt")
    cpu=${best[$i]}
    [[ -z $first ]] && first=$cpu
    awk -v r="$rel" -v p="$prog" -v g="$g" -v n="$n" -v c="$cpu" -v f="$first" \
      'BEGIN { printf "%s\t%s\t%s\t%s\t%s\t%.0f\t%.2f\n", r, p, g, n, c, (c > 0 ? n / c : 0), (c > 0 ? f / c : 0) }'
  done
done <"${LIST:-$root/bench/super/throughput.txt}"
