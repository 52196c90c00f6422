#!/usr/bin/env bash
# Runs a batch on many machines with GNU parallel.
#
#   scripts/cluster/parallel.sh [--sshloginfile FILE] [--chunk N] [--per-host N]
#       [--jobs N] [--time-limit S] [--batch "PROGRAM ARGS"] --out DIR LIST|DIR
#       [-- WORKER ARGS...]
#
# The problems are split into chunks of N (default 20) in DIR/chunks; GNU
# parallel runs one batch per chunk (`tolvar batch CHUNK --jobs J
# --time-limit S --out DIR/parts/chunk-K`), --per-host chunks at a time on
# every login of FILE (default: ":" alone, the local host).  At the end
# DIR/results.csv and DIR/results.jsonl hold the merged results.
#
# The remote hosts must see the problems, the tolvar program and DIR under
# the same paths (a shared file system).  Run it again with the same --out
# to resume: every chunk's batch skips the problems it has done.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

logins="" chunk=20 per_host=1 jobs=1 limit=60 batch="tolvar batch" out="" src=""
worker=()
while (($#)); do
  case "$1" in
    --sshloginfile) logins=$2; shift 2 ;;
    --chunk) chunk=$2; shift 2 ;;
    --per-host) per_host=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --time-limit) limit=$2; shift 2 ;;
    --batch) batch=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --) shift; worker=("$@"); break ;;
    -*) echo "parallel.sh: unknown option $1" >&2; exit 2 ;;
    *) src=$1; shift ;;
  esac
done
[[ -n $out && -n $src ]] || { sed -n '2,17p' "$0" >&2; exit 2; }
command -v parallel > /dev/null || { echo "parallel.sh: GNU parallel is missing (scripts/install-deps.sh)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [[ -z $logins ]]; then
  logins="$out/sshlogins"
  echo ":" > "$logins"
fi

n=$(cluster_chunks "$src" "$out" "$chunk")
mkdir -p "$out/parts"
read -r -a batch_cmd <<< "$batch"
extra=()
((${#worker[@]})) && extra=(-- "${worker[@]}")
echo "parallel.sh: $n chunks of at most $chunk problems" >&2
status=0
parallel --will-cite --sshloginfile "$logins" -j "$per_host" --halt never -q \
  "${batch_cmd[@]}" {} --jobs "$jobs" --time-limit "$limit" --out "$out/parts/{/.}" "${extra[@]}" \
  ::: "$out"/chunks/chunk-*.txt || status=$?
"$here/merge-results.sh" "$out" "$out"/parts/chunk-*
exit "$status"
