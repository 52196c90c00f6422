#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages), then configures and
# builds one build directory incrementally.
#
#   scripts/setup.sh BUILD_DIR [extra cmake arguments...]
#
# As root, missing packages are installed with apt-get; otherwise the exact
# apt-get command is printed and the script stops.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?usage: setup.sh BUILD_DIR [cmake args...]}
shift

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev xvfb xauth fonts-dejavu-core)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "setup: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >&2
    apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
  else
    echo "setup: missing packages; install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

# Configuring again is cheap and keeps the given options in force.
if [[ -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" "$@" >/dev/null
else
  cmake -S "$root" -B "$build" -G Ninja "$@" >&2
fi
cmake --build "$build" >&2
