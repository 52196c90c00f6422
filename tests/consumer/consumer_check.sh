#!/usr/bin/env bash
# Configures, builds and runs one consumer project against an installed
# prefix.  KIND is "cmake" (find_package through CMAKE_PREFIX_PATH) or
# "pkgconfig" (pkg-config through PKG_CONFIG_PATH).  The consumer runs JOB
# and must print its report and end with the job's code.
#
#   consumer_check.sh KIND SOURCE_DIR PREFIX WORK_DIR JOB [C_FLAGS]
set -euo pipefail
kind=$1 src=$2 prefix=$3 work=$4 job=$5 cflags=${6:-}
rm -rf "$work"
args=(-S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release
      "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_EXE_LINKER_FLAGS=$cflags")
case $kind in
  cmake) cmake "${args[@]}" "-DCMAKE_PREFIX_PATH=$prefix" >/dev/null ;;
  pkgconfig)
    pcdir=$(dirname "$(find "$prefix" -name tolvar.pc -print -quit)")
    PKG_CONFIG_PATH=$pcdir cmake "${args[@]}" >/dev/null ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac
cmake --build "$work" >/dev/null

set +e
env -u LD_LIBRARY_PATH "$work/consumer" "$job" >"$work/out" 2>"$work/err"
status=$?
set -e
cat "$work/err"
fail() { echo "consumer_check ($kind): $*" >&2; exit 1; }
[[ $status -eq 103 ]] || fail "exit status $status, expected 103 (proof found)"
grep -q '^----- Tolvar 3.0.4, August 1995 -----$' "$work/out" || fail "no report banner"
grep -q -- '---------------- PROOF ----------------' "$work/out" || fail "no proof in the report"
grep -q '^tolvar finished: 103 ' "$work/err" || fail "no result line on standard error"
echo "consumer ($kind) ok"
