#!/usr/bin/env bash
# Runs the superposition strategies, the automatic mode and, for
# comparison, E (`eprover --auto`, installed here and only here) on the
# equality problems of the development set, and prints a summary.
#
#   bench/super/run.sh [BUILD_DIR] [SECONDS]
#
# PROBLEMS names the problem folder (default: ../shared/problems beside the
# checkout), JOBS the number of runs at once (default 6), ALL=1 takes the
# problems without equality too.  Results go to BUILD_DIR/bench-super/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
limit=${2:-10}
problems=$(cd "${PROBLEMS:-$root/../shared/problems}" && pwd)
jobs=${JOBS:-6}
tolvar=$build/cli/tolvar
[[ -x $tolvar ]] || { echo "no $tolvar: build first" >&2; exit 1; }

if ! command -v eprover >/dev/null; then
  if [[ $(id -u) -eq 0 ]]; then
    apt-get install -y eprover >&2
  else
    echo "E is missing: run  apt-get install -y eprover  as root" >&2
    exit 1
  fi
fi

out=$build/bench-super
rm -rf "$out"
mkdir -p "$out/jobs" "$out/reports"

# The strategies: the named superposition strategies of strategies.txt
# (name=NAME options=COMMANDS) and the automatic mode.
declare -A strategy
while IFS= read -r line; do
  [[ $line =~ ^name=([^[:space:]]+)[[:space:]]+options=(.*)$ ]] || continue
  strategy[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
done <"$root/bench/super/strategies.txt"
strategy[auto]='set(auto).'
export out limit tolvar problems root
for s in "${!strategy[@]}"; do printf '%s\t%s\n' "$s" "${strategy[$s]}"; done >"$out/strategies.tsv"

run_one() {
  local rel=$1
  local key=${rel//\//_}
  local eq
  eq=$(python3 "$root/bench/super/tptp2job.py" "$problems/$rel" "$problems/tptp" 2>&1 >/dev/null | sed -n 's/^equality: //p')
  [[ -z $eq ]] && eq=unsupported
  if [[ $eq == unsupported ]]; then
    printf '%s\t%s\t%s\t%s\t%s\n' "$rel" "$eq" "-" "input" "0" >>"$out/results.tsv"
    return
  fi
  if [[ $eq == no && ${ALL:-0} != 1 ]]; then return; fi
  while IFS=$'\t' read -r name opts; do
    # shellcheck disable=SC2086
    python3 "$root/bench/super/tptp2job.py" "$problems/$rel" "$problems/tptp" \
      $opts "assign(max_seconds, $limit)." "clear(print_kept)." "clear(print_given)." \
      "clear(print_back_sub)." >"$out/jobs/$key.$name.in" 2>/dev/null
    local start end code result
    start=$(date +%s.%N)
    set +e
    timeout $((limit + 20)) "$tolvar" "$out/jobs/$key.$name.in" "$out/reports/$key.$name.out" 2>/dev/null
    code=$?
    set -e
    end=$(date +%s.%N)
    result=open
    if [[ $code -eq 103 ]]; then result=proof; fi
    if [[ $code -eq 104 ]] && grep -q '^Saturated set: satisfiable\.$' "$out/reports/$key.$name.out"; then
      result=satisfiable
    fi
    printf '%s\t%s\t%s\t%s\t%s\n' "$rel" "$eq" "$name" "$result" "$(echo "$end - $start" | bc)" >>"$out/results.tsv"
  done <"$out/strategies.tsv"
  local start end status result
  start=$(date +%s.%N)
  status=$(cd "$(dirname "$problems/$rel")" && TPTP="$problems/tptp" timeout $((limit + 20)) \
    eprover --auto --cpu-limit="$limit" -s "$problems/$rel" 2>/dev/null | sed -n 's/^# SZS status //p' | head -1)
  end=$(date +%s.%N)
  case $status in
    Theorem | Unsatisfiable) result=proof ;;
    CounterSatisfiable | Satisfiable) result=satisfiable ;;
    *) result=open ;;
  esac
  printf '%s\t%s\t%s\t%s\t%s\n' "$rel" "$eq" "eprover" "$result" "$(echo "$end - $start" | bc)" >>"$out/results.tsv"
}
export -f run_one

(cd "$problems" && find . -type f \( -name '*.p' -o -name '*.tptp' \) ! -path './tptp/Axioms/*' | sed 's|^\./||' | sort) |
  xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}

python3 - "$out/results.tsv" "$limit" <<'PY'
import statistics, sys
from collections import defaultdict
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1])]
limit = float(sys.argv[2])
solved = defaultdict(dict)
problems = set()
for rel, eq, name, result, secs in rows:
    if name == "-":
        continue
    problems.add(rel)
    if result in ("proof", "satisfiable") and float(secs) <= limit + 1:
        solved[name][rel] = float(secs)
print("equality problems run: %d (limit %g s)" % (len(problems), limit))
for name in sorted(solved, key=lambda n: -len(solved[n])):
    print("  %-8s solved %3d" % (name, len(solved[name])))
sups = [n for n in solved if n.startswith("sup")]
if sups:
    union = set().union(*(solved[n] for n in sups))
    print("  the sup strategies together solved %d" % len(union))
    best = max(sups, key=lambda n: len(solved[n]))
    both = [p for p in solved[best] if p in solved.get("eprover", {})]
    if both:
        ours = statistics.median(solved[best][p] for p in both)
        theirs = statistics.median(solved["eprover"][p] for p in both)
        print("  %s vs eprover on %d problems both solve: median %.3f s vs %.3f s" % (best, len(both), ours, theirs))
PY
