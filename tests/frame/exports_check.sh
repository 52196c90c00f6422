#!/usr/bin/env bash
# The shared library exports exactly the functions that the public header
# declares with TOLVAR_API, no more and no fewer.
#
#   exports_check.sh LIBRARY HEADER
set -euo pipefail
lib=$1
header=$2
syms=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBRWV]$/ {print $3}' | sort)
# A declaration reads "TOLVAR_API <type> <name>(": the name is the last
# identifier before the first parenthesis.
expected=$(grep -v "^[[:space:]]*#" "$header" | tr "\n" " " | grep -oE 'TOLVAR_API[^;(]*\(' |
           sed -E 's/[[:space:]]*\($//; s/.*[^A-Za-z0-9_]//' | sort -u)
if [[ -z "$expected" ]]; then
  echo "no TOLVAR_API declarations found in $header"; exit 1
fi
if [[ "$syms" != "$expected" ]]; then
  echo "exported symbols differ from the header's declarations"
  diff <(echo "$expected") <(echo "$syms") || true
  exit 1
fi
echo "exports ok:" $syms
