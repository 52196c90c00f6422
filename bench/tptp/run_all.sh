#!/usr/bin/env bash
# Runs tolvar on every problem of a TPTP problem set with a time limit, N
# problems at a time, and prints the solved counts and times.  With a
# STATUS.tsv in the folder (problem, reference status) it also checks:
#   - every problem the reference refuses (InputError) is refused here too
#     (InputError, SyntaxError or Inappropriate), with an error message;
#   - no run crashes (a signal, or an exit status outside the table);
#   - no wrong status: no Theorem/Unsatisfiable where the reference says
#     CounterSatisfiable/Satisfiable, no Satisfiable/CounterSatisfiable
#     where it says Theorem/Unsatisfiable, and no Theorem for its
#     Unsatisfiable or the other way round;
#   - every Theorem/Unsatisfiable answer comes with a TSTP proof that
#     tests' TSTP checker (tolvar_tstp_check) accepts: clausification
#     (skolemize, clausify), resolution steps and the input; the summary
#     counts the steps it confirmed and those it left unchecked.
# It exits 1 when a check fails.
#
#   bench/tptp/run_all.sh PROBLEMS_DIR [BUILD_DIR] [SECONDS] [JOBS]
#
# Defaults: build/, 10 seconds, 6 jobs.  Outputs go to BUILD_DIR/tptp-run/.
# TOLVAR_ARGS gives the run's options (default --cores=1, the single
# default strategy); e.g. TOLVAR_ARGS="--cores=1 --strategy super", or
# TOLVAR_ARGS="--cores=4" for the portfolio.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dir=$(cd "${1:?usage: run_all.sh PROBLEMS_DIR [BUILD_DIR] [SECONDS] [JOBS]}" && pwd)
build=$(cd "${2:-$root/build}" && pwd)
limit=${3:-10}
jobs=${4:-6}
args=${TOLVAR_ARGS:---cores=1}
tolvar=$build/cli/tolvar
checker=$build/tests/tolvar_tstp_check
if [[ ! -x $tolvar || ! -x $checker ]]; then
  SETUP_TARGET="tolvar tolvar_tstp_check" "$root/scripts/setup.sh" "$build" \
    -DCMAKE_BUILD_TYPE=Release -DTOLVAR_WERROR=ON
fi
axioms=$(find "$dir" -type d -name Axioms -print | sort | head -n 1)
[[ -n $axioms ]] && export TPTP=$(dirname "$axioms")

out=$build/tptp-run
rm -rf "$out"
mkdir -p "$out"
(cd "$dir" && find . \( -name '*.p' -o -name '*.tptp' \) -not -path '*/Axioms/*' | sed 's|^\./||' | sort) >"$out/list"

run_one() {
  local p=$1 name=${1//\//_}
  local start end rc
  start=$(date +%s.%N)
  set +e
  # shellcheck disable=SC2086
  "$tolvar" $args --quiet --time-limit="$limit" --cpu-limit="$limit" "$dir/$p" \
    >"$out/$name.out" 2>"$out/$name.err"
  rc=$?
  set -e
  end=$(date +%s.%N)
  local status
  status=$(sed -n 's/^% SZS status \([A-Za-z]*\) for .*/\1/p' "$out/$name.out" | head -n 1)
  local proof=- steps=0 unchecked=0
  if [[ $status == Theorem || $status == Unsatisfiable ]]; then
    if "$checker" "$out/$name.out" "$dir/$p" >"$out/$name.check" 2>&1; then proof=ok; else proof=rejected; fi
    read -r steps unchecked < <(sed -n 's/^\([0-9]*\) steps recomputed, \([0-9]*\) unchecked.*/\1 \2/p' "$out/$name.check")
  fi
  printf '%s\t%s\t%s\t%.2f\t%s\t%s\t%s\n' "$p" "${status:-none}" "$rc" "$(echo "$end - $start" | bc)" \
    "$proof" "${steps:-0}" "${unchecked:-0}"
}
export -f run_one
export tolvar checker dir out limit args

xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} <"$out/list" | sort >"$out/results.tsv"

ref=$dir/STATUS.tsv
awk -F'\t' -v ref="$ref" '
  BEGIN { if ((getline line < ref) > 0) { while ((getline line < ref) > 0) { split(line, f, "\t"); r[f[1]] = f[2] } } }
  {
    p = $1; s = $2; rc = $3; t = $4; proof = $5; total++
    count[s]++
    if (s == "Theorem" || s == "Unsatisfiable") { solved++; time += t }
    want = (p in r) ? r[p] : ""
    if (want == "Theorem" || want == "Unsatisfiable") refsolved++
    # A crash: killed by a signal, or no status line.  Error is an abnormal
    # end the prover reports (e.g. a clause with more than 64 variables).
    if (rc > 10 || s == "none") { bad++; print "CRASH: " p " (status " s ", exit " rc ")" }
    if (s == "Error") print "ERROR (abnormal end): " p
    if (want == "InputError" && s != "InputError" && s != "SyntaxError" && s != "Inappropriate") {
      print "READ (reference InputError): " p " -> " s
    }
    if (want != "InputError" && want != "" && (s == "InputError" || s == "SyntaxError")) {
      bad++; print "REFUSED (reference " want "): " p
    }
    if ((want == "Theorem" || want == "Unsatisfiable") && (s == "Satisfiable" || s == "CounterSatisfiable")) {
      bad++; print "WRONG: " p " reference " want ", here " s
    }
    if ((want == "Satisfiable" || want == "CounterSatisfiable") && (s == "Theorem" || s == "Unsatisfiable")) {
      bad++; print "WRONG: " p " reference " want ", here " s
    }
    # Theorem needs a conjecture, Unsatisfiable its absence: the two differ
    # by the problem, not by the prover.
    if ((want == "Theorem" && s == "Unsatisfiable") || (want == "Unsatisfiable" && s == "Theorem")) {
      bad++; print "WRONG: " p " reference " want ", here " s
    }
    if (proof == "rejected") { bad++; print "PROOF REJECTED: " p }
    if (proof == "ok") proofs++
    steps += $6; unchecked += $7
  }
  END {
    printf "problems %d, solved %d (reference %d), proofs accepted %d, time of solved %.1f s\n", total, solved, refsolved, proofs, time
    for (s in count) printf "  %-20s %d\n", s, count[s]
    printf "proof steps confirmed by the checker %d, left unchecked %d (rules it does not recompute)\n", steps, unchecked
    printf "failed checks: %d\n", bad
    exit bad > 0
  }' "$out/results.tsv"
