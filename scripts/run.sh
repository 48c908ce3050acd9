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

log=$(mktemp)
"$bin/voxa-world" --port 0 >"$log" 2>&1 &
world=$!
trap 'kill $world 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 100); do
  grep -q '^listening on ' "$log" && break
  sleep 0.1
done
url=$(sed -n 's/^listening on //p' "$log" | head -n 1)
if [ -z "$url" ]; then
  echo "voxa-world did not start:" >&2
  cat "$log" >&2
  exit 1
fi
cat "$log"
"$bin/voxa-assistant" --server "$url"
