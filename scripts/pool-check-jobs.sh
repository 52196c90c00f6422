#!/usr/bin/env bash
# Runs the example jobs and a number of randomly mutated copies of them
# (with small search limits) through a `tolvar` built with the checking
# pools and the sanitizers, and fails on the first sanitizer report, pool
# check or crash.
#
#   scripts/pool-check-jobs.sh [BUILD_DIR [COUNT [SEED]]]
#
# BUILD_DIR defaults to build-asan (configured by scripts/test.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-asan}
count=${2:-300}
seed=${3:-1}
tolvar=$build/cli/tolvar
[[ -x $tolvar ]] || { echo "no $tolvar" >&2; exit 2; }
grep -q '^TOLVAR_POOL_CHECK:BOOL=ON' "$build/CMakeCache.txt" ||
  echo "note: $build is not built with TOLVAR_POOL_CHECK" >&2

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A job's exit code is its outcome (-1..-10000 and 101..110 are all fine
# here); a sanitizer or pool check ends with SIGABRT (134) or prints its
# message, a timeout (124) means a limit did not hold.
declare -A codes=()
check() {
  local job=$1 rc=0
  timeout 60 "$tolvar" "$job" "$work/report" 2>"$work/err" || rc=$?
  codes[$rc]=$((${codes[$rc]:-0} + 1))
  if ((rc == 124 || rc >= 128)) || grep -qE 'Sanitizer|pool check|runtime error' "$work/err"; then
    echo "FAILED ($rc): $job" >&2
    cat "$work/err" >&2
    cp "$job" "$root/pool-check-failure.in"
    echo "job kept as pool-check-failure.in" >&2
    exit 1
  fi
}

for j in "$root"/examples/*.in; do check "$j"; done
echo "examples: $(ls "$root"/examples/*.in | wc -l) jobs clean"

python3 - "$root/examples" "$work" "$count" "$seed" <<'PY'
import os, random, sys
src, work, count, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
rng = random.Random(seed)
seeds = [open(os.path.join(src, f)).read() for f in sorted(os.listdir(src)) if f.endswith('.in')]
alphabet = "().,|-[]{}'\"%\n \t=xyzabf_$&->!#0123456789"
limits = "assign(max_seconds, 2).\nassign(max_gen, 3000).\nassign(max_kept, 2000).\n"
for i in range(count):
    s = rng.choice(seeds)
    for _ in range(rng.randint(1, 4)):
        at = rng.randint(0, len(s))
        op = rng.randrange(5)
        if op == 0: s = s[:at] + s[at + rng.randrange(12):]
        elif op == 1: s = s[:at] + ''.join(rng.choice(alphabet) for _ in range(rng.randint(1, 6))) + s[at:]
        elif op == 2 and at < len(s): s = s[:at] + rng.choice(alphabet) + s[at + 1:]
        elif op == 3:
            a = rng.randint(0, len(s)); s = s[:at] + s[a:a + rng.randrange(40)] + s[at:]
        else:  # swap a flag's sense
            s = s.replace("set(", "clear(", 1) if rng.random() < 0.5 else s.replace("clear(", "set(", 1)
    open(os.path.join(work, "job%04d.in" % i), "w").write(limits + s)
PY
for j in "$work"/job*.in; do check "$j"; done
echo "random jobs: $count clean (seed $seed)"
echo -n "exit codes (code:jobs):"
for c in $(printf '%s\n' "${!codes[@]}" | sort -n); do echo -n " $c:${codes[$c]}"; done
echo
