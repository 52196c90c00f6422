#!/usr/bin/env bash
# Builds the prover (installing what is missing) and runs one job file or
# one TPTP problem (told apart by content):
#
#   scripts/run-job.sh JOB [REPORT]
#   scripts/run-job.sh [OPTIONS] PROBLEM.p     # SZS status and TSTP proof
#
# Without REPORT the report is shown on standard output.  The exit status is
# the job's code, or for TPTP the status's code (see the README).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[[ $# -ge 1 ]] || { echo "usage: scripts/run-job.sh JOB [REPORT] | [OPTIONS] PROBLEM.p" >&2; exit 2; }
"$root/scripts/setup.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release
exec "$root/build/cli/tolvar" "$@"
