#!/usr/bin/env bash
# Builds the prover (installing what is missing) and runs one job file:
#
#   scripts/run-job.sh JOB [REPORT]
#
# Without REPORT the report is shown on standard output.  The exit status is
# the job's code (see the README).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[[ $# -ge 1 ]] || { echo "usage: scripts/run-job.sh JOB [REPORT]" >&2; exit 2; }
"$root/scripts/setup.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release
exec "$root/build/cli/tolvar" "$@"
