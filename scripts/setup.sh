#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages), then configures and
# builds one build directory incrementally.
#
#   scripts/setup.sh BUILD_DIR [extra cmake arguments...]
#
# SETUP_TARGET, when set, builds only that target.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?usage: setup.sh BUILD_DIR [cmake args...]}
shift

"$root/scripts/install-deps.sh"

# Configuring again is cheap and keeps the given options in force.
if [[ -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" "$@" >/dev/null
else
  cmake -S "$root" -B "$build" -G Ninja "$@" >&2
fi
if [[ -n "${SETUP_TARGET:-}" ]]; then
  cmake --build "$build" --target "$SETUP_TARGET" >&2
else
  cmake --build "$build" >&2
fi
