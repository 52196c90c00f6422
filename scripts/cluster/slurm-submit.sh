#!/usr/bin/env bash
# Submits a batch to Slurm as a job array, one array task per chunk of
# problems, and a merge step that joins the results files.
#
#   scripts/cluster/slurm-submit.sh [--chunk N] [--jobs N] [--time-limit S]
#       [--batch "PROGRAM ARGS"] [--partition P] [--sbatch-arg ARG]... [--wait]
#       --out DIR LIST|DIR [-- WORKER ARGS...]
#
# DIR/chunks/chunk-K.txt holds the problems of array task K; the task runs
# `tolvar batch CHUNK --jobs J --time-limit S --out DIR/parts/chunk-K` on
# J CPUs and writes its own results files.  The merge job runs after the
# whole array (afterany) and writes DIR/results.csv and DIR/results.jsonl.
# Prints the array's and the merge job's ids; --wait returns when the merge
# job has ended.  DIR and the problems must be on a file system that every
# node sees under the same path.  Submitting again with the same --out
# resumes: every chunk skips what it has done.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

chunk=20 jobs=1 limit=60 batch="tolvar batch" out="" src="" wait=0
sbatch_args=() worker=()
while (($#)); do
  case "$1" in
    --chunk) chunk=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --time-limit) limit=$2; shift 2 ;;
    --batch) batch=$2; shift 2 ;;
    --partition) sbatch_args+=("--partition=$2"); shift 2 ;;
    --sbatch-arg) sbatch_args+=("$2"); shift 2 ;;
    --wait) wait=1; shift ;;
    --out) out=$2; shift 2 ;;
    --) shift; worker=("$@"); break ;;
    -*) echo "slurm-submit.sh: unknown option $1" >&2; exit 2 ;;
    *) src=$1; shift ;;
  esac
done
[[ -n $out && -n $src ]] || { sed -n '2,17p' "$0" >&2; exit 2; }
command -v sbatch > /dev/null || { echo "slurm-submit.sh: sbatch is missing" >&2; exit 1; }
mkdir -p "$out/parts" "$out/logs"
out=$(cd "$out" && pwd)
n=$(cluster_chunks "$src" "$out" "$chunk")

# The batch command, written into the task script with shell quoting.
read -r -a batch_cmd <<< "$batch"
cmd=$(printf '%q ' "${batch_cmd[@]}")
extra=""
((${#worker[@]})) && extra="-- $(printf '%q ' "${worker[@]}")"
# Wall time of one task: its problems, jobs at a time, plus a margin.
per_task=$(( (chunk + jobs - 1) / jobs ))
minutes=$(( (per_task * (${limit%.*} + 15) + 59) / 60 + 5 ))

cat > "$out/array-task.sh" <<TASK
#!/usr/bin/env bash
set -euo pipefail
k=\$(printf '%04d' "\$SLURM_ARRAY_TASK_ID")
exec $cmd "$out/chunks/chunk-\$k.txt" --jobs $jobs --time-limit $limit --out "$out/parts/chunk-\$k" $extra
TASK
cat > "$out/merge.sh" <<MERGE
#!/usr/bin/env bash
exec $(printf '%q' "$here/merge-results.sh") $(printf '%q' "$out") $(printf '%q' "$out")/parts/chunk-*
MERGE
chmod +x "$out/array-task.sh" "$out/merge.sh"

array=$(sbatch --parsable --job-name=tolvar-batch --array="1-$n" --cpus-per-task="$jobs" \
  --time="$minutes" --output="$out/logs/task-%a.log" "${sbatch_args[@]}" "$out/array-task.sh")
array=${array%%;*}
wait_arg=()
((wait)) && wait_arg=(--wait)
merge=$(sbatch --parsable --job-name=tolvar-merge --dependency="afterany:$array" \
  --output="$out/logs/merge.log" "${sbatch_args[@]}" "${wait_arg[@]}" "$out/merge.sh")
merge=${merge%%;*}
echo "slurm-submit.sh: array job $array ($n tasks), merge job $merge" >&2
echo "$array $merge"
