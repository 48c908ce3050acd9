#!/usr/bin/env bash
# Renders each of the five windows at its design state into docs/screenshots/
# (or the directory given), without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${1:-docs/screenshots}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja
fi
cmake --build "$build" -j2 --target voxa-assistant

mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/bin/voxa-assistant" --screenshot "$out"
ls -l "$out"/*.png
