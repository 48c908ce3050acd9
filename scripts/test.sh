#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Extra arguments go to cmake (for example -DVOXA_SANITIZE=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh "$@"
export QT_QPA_PLATFORM=offscreen
# Most tests spend their time waiting on sockets, timers and child processes:
# twice as many at once as there are cores keeps the cores busy.
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(( $(nproc) * 2 ))" --timeout 300
