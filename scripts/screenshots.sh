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
log=$(mktemp)
"$build/bin/voxa-world" --port 0 --test --lifetime 120 >"$log" 2>&1 &
world=$!
trap 'kill $world 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 100); do
  grep -q '^listening on ' "$log" && break
  sleep 0.1
done
url=$(sed -n 's/^listening on //p' "$log" | head -n 1)

mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/bin/voxa-assistant" --server "$url" --screenshot "$out"
ls -l "$out"/*.png
