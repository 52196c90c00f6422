#!/usr/bin/env bash
# Runs the same jobs on an older build of the engine and on the current
# tree, in one run, and prints per job the CPU seconds (user+sys) of both,
# the ratio new/old, the kernel's share of the CPU time, and whether the
# reports agree apart from times.  Then the whole-job benchmark of both.
#
#   bench/engine_compare.sh [OLD_COMMIT] [SECONDS]
#
# OLD_COMMIT (default: main) is built in a git worktree at $OLD_TREE
# (default /tmp/tolvar-old, Release); the current tree is built in build/.
# The jobs: examples/*.in and the development problems listed in
# bench/engine/problems.txt, turned into jobs by bench/super/tptp2job.py
# with the automatic mode and max_seconds SECONDS (default 4).
# PROBLEMS names the problem folder (default ../shared/problems beside the
# checkout), JOBS how many jobs run at once (default 4; each job runs its
# old and new build one after the other).  Results go to build/engine-compare/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
old_commit=${1:-main}
limit=${2:-4}
old_tree=${OLD_TREE:-/tmp/tolvar-old}
problems=$(cd "${PROBLEMS:-$root/../shared/problems}" && pwd)
jobs=${JOBS:-4}
par=${CMAKE_BUILD_PARALLEL_LEVEL:-6}

build_tree() {  # SOURCE BUILD_DIR
  if [[ ! -f $2/CMakeCache.txt ]]; then
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVAR_EDITOR=OFF >/dev/null
  fi
  cmake --build "$2" -j "$par" --target tolvar bench_whole_job >/dev/null
}

sha=$(git -C "$root" rev-parse --verify "$old_commit^{commit}")
if [[ ! -d $old_tree ]]; then
  git -C "$root" worktree add --detach "$old_tree" "$sha" >/dev/null
else
  git -C "$old_tree" checkout --detach -q "$sha"
fi
echo "old: $old_commit ($(git -C "$root" log -1 --format='%h %s' "$sha" | cut -c1-60))"
echo "new: working tree of $(git -C "$root" rev-parse --abbrev-ref HEAD)"
build_tree "$old_tree" "$old_tree/build"
build_tree "$root" "$root/build"

out=$root/build/engine-compare
rm -rf "$out"
mkdir -p "$out/jobs"
for f in "$root"/examples/*.in; do cp "$f" "$out/jobs/example_$(basename "$f")"; done
grep -v '^#' "$root/bench/engine/problems.txt" | while read -r rel; do
  [[ -z $rel ]] && continue
  python3 "$root/bench/super/tptp2job.py" "$problems/$rel" "$problems/tptp" 'set(auto).' \
    "assign(max_seconds, $limit)." 'clear(print_kept).' 'clear(print_given).' \
    'clear(print_back_sub).' >"$out/jobs/${rel//\//_}.in" 2>/dev/null ||
    { echo "cannot convert $rel" >&2; rm -f "$out/jobs/${rel//\//_}.in"; }
done

# Runs one job on one build in a directory of its own (so both reports name
# the same files) and records: exit code, user, sys, wall seconds, and the
# seconds from the report's last write to the process's end (the release
# of the job's memory after the report).
run_one() {  # NAME BUILD_DIR JOB
  local dir=$out/run/$1/$(basename "$3" .in)
  mkdir -p "$dir"
  cp "$3" "$dir/job.in"
  (
    cd "$dir"
    set +e
    /usr/bin/time -f '%U %S %e' -o time.txt "$2/cli/tolvar" job.in report.out 2>/dev/null
    code=$?
    end=$(date +%s.%N)
    last=$(stat -c %.9Y report.out 2>/dev/null || echo "$end")
    echo "$code $(tail -1 time.txt) $(echo "$end - $last" | bc -l)" >result.txt
  )
}
# Times, dates and the times block vary from run to run; nothing else may.
normalise() {
  sed -E -e 's/[0-9]+\.[0-9]+ sec/T sec/g' \
    -e 's/(Mon|Tue|Wed|Thu|Fri|Sat|Sun) [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}/DATE/g' -e '/^(user|system) CPU time|^wall-clock time|^Date|^Process .* (ended|started)|^=+ (start|end) of search/d' \
    -e '/^--+ times \(seconds\)/,$d' "$1"
}
export -f run_one normalise
export out old_tree root
ls "$out/jobs"/*.in | xargs -P "$jobs" -I{} bash -c \
  'run_one old "$old_tree/build" {}; run_one new "$root/build" {}'

printf '%-44s %5s %5s %8s %8s %6s %6s %6s %s\n' job old new old_cpu new_cpu ratio old_k% new_k% report
: >"$out/summary.tsv"
for job in "$out/jobs"/*.in; do
  n=$(basename "$job" .in)
  read -r oc ou os ow ot <"$out/run/old/$n/result.txt"
  read -r nc nu ns nw nt <"$out/run/new/$n/result.txt"
  same=same
  # A job stopped by its time limit gets as far as its build's speed lets it.
  if [[ $oc == 106 || $nc == 106 ]]; then
    given() { sed -n 's/^clauses given  *//p' "$1" | tail -1; }
    same="time-limited, given $(given "$out/run/old/$n/report.out") -> $(given "$out/run/new/$n/report.out")"
  elif ! cmp -s <(normalise "$out/run/old/$n/report.out") <(normalise "$out/run/new/$n/report.out"); then same=DIFFERENT; fi
  awk -v n="$n" -v oc="$oc" -v nc="$nc" -v ou="$ou" -v os="$os" -v nu="$nu" -v ns="$ns" \
      -v ot="$ot" -v nt="$nt" -v ow="$ow" -v nw="$nw" -v same="$same" 'BEGIN {
    o = ou + os; w = nu + ns
    r = (o > 0) ? w / o : 0
    printf "%-44s %5s %5s %8.2f %8.2f %6.2f %6.1f %6.1f %s\n", substr(n, 1, 44), oc, nc, o, w, r,
           (o > 0 ? 100 * os / o : 0), (w > 0 ? 100 * ns / w : 0), same
    printf "%s\t%s\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%.3f\t%.3f\t%.2f\t%.2f\t%s\n", n, oc, nc, o, w, os, ns, ot, nt, ow, nw, same >> "'"$out/summary.tsv"'"
  }'
done
ratios=$(awk -F'\t' '$2 == $3 && ($2 == 103 || $2 == 104) && $4 > 0.1 && $5 > 0.1 { print $5 / $4 }' \
  "$out/summary.tsv" | sort -g | tr '\n' ' ')
awk -F'\t' -v ratios="$ratios" '
  { os += $6; ns += $7; o += $4; w += $5 }
  $2 == 106 { td_o += $8; td_n += $9; wo += $10; wn += $11; m++ }
  END {
    n = split(ratios, r, " ")
    med = n ? (n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2) : 0
    printf "\nmedian CPU ratio new/old on %d jobs both solve in over 0.1 s: %.2f\n", n, med
    printf "kernel share of CPU, all jobs: old %.1f%%, new %.1f%%\n", 100 * os / o, 100 * ns / w
    if (m) printf "after the report, jobs stopped by max_seconds (%d): old %.2f s of %.1f s wall, new %.2f s of %.1f s wall\n", m, td_o, wo, td_n, wn
  }' "$out/summary.tsv"
grep -c DIFFERENT "$out/summary.tsv" | sed 's/^/reports that differ apart from times: /' || true

echo
echo "whole_job (generated clauses per CPU second):"
for side in old new; do
  b=$([[ $side == old ]] && echo "$old_tree/build" || echo "$root/build")
  "$b/bench/bench_whole_job" --benchmark_format=csv 2>/dev/null |
    awk -F, -v s=$side 'NR > 1 && $1 ~ /BM_/ { for (i = 1; i <= NF; i++) if (h[i] == "\"generated/s\"" || h[i] == "generated/s") g = $i; printf "  %-4s %-16s %12.0f\n", s, $1, g }
                          NR == 1 { for (i = 1; i <= NF; i++) h[i] = $i }' >"$out/whole_$side.txt" || true
done
paste "$out/whole_old.txt" "$out/whole_new.txt" | awk '{ printf "  %-18s old %10.0f  new %10.0f  ratio %.2f\n", $2, $3, $6, ($3 > 0 ? $6 / $3 : 0) }'
