#!/usr/bin/env bash
# Installs what is missing, builds, starts a freshly seeded voxa-world on a free
# loopback port and runs the assistant against it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
bin=${BUILD_DIR:-build}/bin

for program in voxa-world voxa-assistant; do
  if [ ! -x "$bin/$program" ]; then
    echo "$program is not built yet: this checkout does not contain it." >&2
    exit 1
  fi
done

. scripts/world.sh
start_world "${BUILD_DIR:-build}"
cat "$world_log"
"$bin/voxa-assistant" --server "$world_url"
