#!/usr/bin/env bash
# The shared library exports exactly the public header's functions.
set -euo pipefail
lib=$1
syms=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBRW]$/ {print $3}' | sort)
expected=$(printf '%s\n' RunTOLVAR TolvarRunEx TolvarCodeMeaning TOLVARver TolvarSetMessageBox | sort)
if [[ "$syms" != "$expected" ]]; then
  echo "exported symbols differ:"; echo "$syms"; exit 1
fi
echo "exports ok"
