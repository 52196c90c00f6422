#!/usr/bin/env bash
# Builds the editor and saves screenshots of what its user sees, taken on a
# virtual X display (Xvfb): the main window with a highlighted job and its
# line numbers, the find bar, the unsaved-changes question (Qt's standard
# buttons in Czech), the result message and the report of a real run (at
# its start and at its highlighted proof), a running job with its
# counters in the status bar, the message of a stopped job, the error
# panel after a job with two errors, the proof view, the help window and both settings
# forms.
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

SETUP_TARGET=tolvared_screenshots "$root/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Release

out="$build/screenshots"
mkdir -p "$out"
rm -f "$out"/*.png
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x900x24" "$build/editor/tolvared_screenshots" "$out"
