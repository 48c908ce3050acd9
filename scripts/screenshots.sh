#!/usr/bin/env bash
# Renders each window of forms/window_table.h into docs/screenshots/ (or the
# directory given), without a display: signed in to a fresh world whose clock
# has run ten hours, so that every page shows a player's data.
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
start_world "$build" --test --password secret --friends 20 --speed 0 --lifetime 120
curl -s -d '' "$world_url/world/advance?minutes=600" >/dev/null

mkdir -p "$out" "$out/scale2"
shoot() {
  VOXA_SCREENSHOT_ACCOUNT=100001 VOXA_SCREENSHOT_PASSWORD=secret \
    QT_QPA_PLATFORM=offscreen "$build/bin/voxa-assistant" --server "$world_url" --screenshot "$1"
}
shoot "$out"
# The main window once more on a screen of twice the density, as a check that
# the layouts keep their proportions and their texts fit there too.
scale2=$(mktemp -d)
QT_SCALE_FACTOR=2 shoot "$scale2"
mv "$scale2/main_window.png" "$out/scale2/"
rm -rf "$scale2"
ls -l "$out"/*.png "$out"/scale2/*.png
