# Sourced by the scripts that need a world: start_world BUILD_DIR [options]
# starts voxa-world on a free loopback port, stops it when the script ends, and
# leaves its address in world_url and its first lines in world_log.
start_world() {
  local build=$1
  shift
  world_log=$(mktemp)
  "$build/bin/voxa-world" --port 0 "$@" >"$world_log" 2>&1 &
  world_pid=$!
  trap 'kill $world_pid 2>/dev/null || true; rm -f "$world_log"' EXIT
  for _ in $(seq 100); do
    grep -q '^listening on ' "$world_log" && break
    sleep 0.1
  done
  world_url=$(sed -n 's/^listening on //p' "$world_log" | head -n 1)
  if [ -z "$world_url" ]; then
    echo "voxa-world did not start:" >&2
    cat "$world_log" >&2
    return 1
  fi
}
