#!/usr/bin/env bash
# Builds the editor and saves screenshots of what its user sees, taken on a
# virtual X display (Xvfb): the main window with a job, the result message
# and the report of a real run, the help window and both settings forms.
#
#   scripts/editor_screenshots.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/; the PNG files go to BUILD_DIR/screenshots/.
# Only the screenshot program and what it links are built.  As root,
# missing packages are installed with apt-get; otherwise the apt-get
# command is printed and the script stops.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "editor_screenshots: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >&2
    apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
  else
    echo "editor_screenshots: missing packages; install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
fi
cmake --build "$build" --target tolvared_screenshots >&2

out="$build/screenshots"
mkdir -p "$out"
rm -f "$out"/*.png
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x900x24" "$build/editor/tolvared_screenshots" "$out"
