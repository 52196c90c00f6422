#!/usr/bin/env bash
# Reads every problem (*.p, *.tptp) under a folder with the TPTP reader and
# prints, per problem, what was read or the error; with a STATUS.tsv in the
# folder (problem, reference status), also compares the outcomes with the
# reference: every problem the reference refuses (InputError) should be
# refused here too, and no other problem should be.
#
#   bench/tptp/parse_all.sh PROBLEMS_DIR [BUILD_DIR]
#
# TPTP is set to the folder that holds Axioms/ when the set has one.
# BUILD_DIR (default build/) must hold the reader's program
# prover/tptp/tolvar_tptp_parse; it is built there when missing.
# Each problem that reads is also written back and read again; a difference
# shows as RoundTripFailed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dir=$(cd "${1:?usage: parse_all.sh PROBLEMS_DIR [BUILD_DIR]}" && pwd)
build=${2:-$root/build}
tool=$build/prover/tptp/tolvar_tptp_parse

if [[ ! -x $tool ]]; then
  SETUP_TARGET=tolvar_tptp_parse "$root/scripts/setup.sh" "$build" \
    -DCMAKE_BUILD_TYPE=Release -DTOLVAR_WERROR=ON
fi

axioms=$(find "$dir" -type d -name Axioms -print | sort | head -n 1)
if [[ -n $axioms ]]; then
  export TPTP=$(dirname "$axioms")
  echo "TPTP=$TPTP"
else
  unset TPTP
fi

cd "$dir"
mapfile -t problems < <(find . -type f \( -name '*.p' -o -name '*.tptp' \) -not -path '*/Axioms/*' \
                          | sed 's|^\./||' | LC_ALL=C sort)
if ((${#problems[@]} == 0)); then
  echo "no problems under $dir" >&2
  exit 1
fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT
# The program exits 1 when some problem does not read; that is a result here.
"$tool" "${problems[@]}" >"$results" || [[ $? -eq 1 ]]

echo "== per problem: problem, outcome, reference, what was read or the error"
status_file=$dir/STATUS.tsv
[[ -f $status_file ]] || status_file=/dev/null
awk -F'\t' -v OFS='\t' '
  FNR == NR { if (FNR > 1) ref[$1] = $2; next }
  {
    r = ($1 in ref) ? ref[$1] : "-"
    print $1, $2, r, $3
    total++; outcome[$2]++
    if (r == "-") next
    if (r == "InputError") {
      refs++
      if ($2 == "parsed") accepted_bad[++na] = $1
      else refused_bad++
    } else {
      others++
      if ($2 != "parsed") refused_good[++nr] = $1 " (" $2 ")"
    }
  }
  END {
    print ""
    print "== summary"
    printf "problems: %d", total
    n = split("parsed SyntaxError InputError Inappropriate RoundTripFailed", order, " ")
    for (i = 1; i <= n; i++) if (order[i] in outcome) printf ", %s: %d", order[i], outcome[order[i]]
    print ""
    if (refs + others > 0) {
      printf "reference InputError: %d, refused here too: %d, read here: %d\n", refs, refused_bad, na
      for (i = 1; i <= na; i++) print "  read here: " accepted_bad[i]
      printf "reference other outcome: %d, refused here: %d\n", others, nr
      for (i = 1; i <= nr; i++) print "  refused here: " refused_good[i]
    }
  }' "$status_file" "$results"
