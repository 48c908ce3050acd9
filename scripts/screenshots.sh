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
cmake --build "$build" -j2 --target voxa-assistant voxa-world

# A world in test mode draws the verification pictures the login windows show.
. scripts/world.sh
start_world "$build" --test --lifetime 120

mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/bin/voxa-assistant" --server "$world_url" --screenshot "$out"
ls -l "$out"/*.png
