#!/usr/bin/env bash
# Brings up a single-node Slurm cluster on this machine (munged, slurmctld,
# slurmd, all in a scratch directory, as root), submits a small batch as a
# job array through slurm-submit.sh with the runner's fake tolvar, waits for
# the merge job and checks the merged results; then stops the daemons and
# removes the scratch directory.
#
#   scripts/cluster/slurm-selftest.sh [BUILD_DIR]    (default: build/)
#
# Needs root (it installs slurm-wlm and munge through install-deps.sh
# --slurm and runs the daemons).  It is kept out of CTest: it takes about
# half a minute and changes the machine's packages.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
batch=$build/cli/runner/tolvar-batch
fake=$root/tests/runner/fakes/fake_tolvar.sh
[[ -x $batch ]] || { echo "slurm-selftest: build tolvar-batch first ($batch)" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || { echo "slurm-selftest: run as root" >&2; exit 1; }
"$root/scripts/install-deps.sh" --slurm

t=$(mktemp -d /tmp/tolvar-slurm-XXXXXX)
chmod 755 "$t"
host=$(hostname -s)
cpus=$(nproc)
mem=$(( $(awk '/MemTotal/ { print $2 }' /proc/meminfo) / 1024 / 2 ))
cleanup() {
  local rc=$?
  local daemons=() f p
  for f in "$t"/slurmd.pid "$t"/slurmctld.pid "$t"/munged.pid; do
    [[ -f $f ]] && daemons+=("$(cat "$f")")
  done
  for p in "${daemons[@]}"; do kill "$p" 2> /dev/null || true; done
  # Wait for them to end (at most 10 s), then kill what is left.
  for _ in $(seq 100); do
    local alive=0
    for p in "${daemons[@]}"; do kill -0 "$p" 2> /dev/null && alive=1; done
    ((alive)) || break
    sleep 0.1
  done
  for p in "${daemons[@]}"; do kill -9 "$p" 2> /dev/null || true; done
  if ((rc != 0)); then
    echo "slurm-selftest: FAILED; daemon logs:" >&2
    tail -n 20 "$t"/*.log >&2 2> /dev/null || true
  fi
  rm -rf "$t"
  exit "$rc"
}
trap cleanup EXIT

# munge: a fresh key and a private socket.
mkdir -p "$t/munge"
dd if=/dev/urandom of="$t/munge/munge.key" bs=1024 count=1 status=none
chmod 700 "$t/munge"
chmod 400 "$t/munge/munge.key"
munged --force --key-file="$t/munge/munge.key" --socket="$t/munge/socket" \
  --pid-file="$t/munged.pid" --log-file="$t/munged.log" --seed-file="$t/munge/seed"

port=$((17000 + RANDOM % 2000))
mkdir -p "$t/state" "$t/spool"
cat > "$t/slurm.conf" <<CONF
ClusterName=tolvartest
SlurmctldHost=$host
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$t/munge/socket
CredType=cred/munge
StateSaveLocation=$t/state
SlurmdSpoolDir=$t/spool
SlurmctldPidFile=$t/slurmctld.pid
SlurmdPidFile=$t/slurmd.pid
SlurmctldLogFile=$t/slurmctld.log
SlurmdLogFile=$t/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/backfill
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
ReturnToService=2
SlurmctldTimeout=30
SlurmdTimeout=30
NodeName=$host CPUs=$cpus RealMemory=$mem State=UNKNOWN
PartitionName=selftest Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$t/slurm.conf
slurmctld -i
slurmd
for _ in $(seq 60); do
  state=$(sinfo -h -n "$host" -o %T 2> /dev/null || true)
  [[ $state == idle* ]] && break
  sleep 1
done
[[ $state == idle* ]] || { echo "slurm-selftest: the node did not become idle (state '$state')" >&2; exit 1; }

# A small batch: seven problems, chunks of three -> an array of three tasks.
mkdir -p "$t/problems"
for i in 1 2 3 4 5; do
  echo "% fake(status, Theorem). fake(proof, $i)." > "$t/problems/p$i.p"
done
echo "% fake(status, GaveUp)." > "$t/problems/g.p"
echo "% fake(crash, 1)." > "$t/problems/c.p"
"$root/scripts/cluster/slurm-submit.sh" --chunk 3 --jobs 1 --time-limit 10 --batch "$batch" \
  --wait --out "$t/out" "$t/problems" -- "$fake"

csv=$t/out/results.csv
[[ -f $csv ]] || { echo "slurm-selftest: no merged results" >&2; ls -R "$t/out" >&2; exit 1; }
ls "$t"/out/parts/chunk-000{1,2,3}/results.csv > /dev/null
rows=$(tail -n +2 "$csv" | wc -l)
theorems=$(grep -c ',Theorem,' "$csv" || true)
gaveup=$(grep -c '/g.p,GaveUp,' "$csv" || true)
errors=$(grep -c '/c.p,Error,' "$csv" || true)
if [[ $rows -ne 7 || $theorems -ne 5 || $gaveup -ne 1 || $errors -ne 1 ]]; then
  echo "slurm-selftest: unexpected merged results:" >&2
  cat "$csv" >&2
  exit 1
fi
[[ $(wc -l < "$t/out/results.jsonl") -eq 7 ]] || { echo "slurm-selftest: results.jsonl is not complete" >&2; exit 1; }
echo "slurm-selftest: OK (3 array tasks, 7 problems merged)"
