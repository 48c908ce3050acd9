#!/usr/bin/env bash
# A long unattended run, with days of play in minutes: a fresh voxa-world
# whose sign-ins end after a game day (--session-minutes 1440), and two
# headless players on it, both ticketing and re-parking by themselves, one
# of them within working hours. The players' clock runs as fast as the
# world's (--minute-ms against --speed), so a game day takes about a
# minute. At the end it prints one line per player:
#
#   soak: player 100001: 7 days, 10080 minutes, 10080 ticks, 6 re-sign-ins, rss 31.2 -> 32.0 MiB, records 5210, lost 0
#
# minutes and ticks: the players' clock and the automation's minutes that
# ran; re-sign-ins: ended sign-ins recovered; rss: resident memory after
# the first day and at the end; records: activity records in use.edb;
# lost: commands the world applied (its own count) that have no successful
# record. It fails when a target is missed: a tick missed or doubled, an
# ended sign-in not recovered, rss grown by more than 5 MiB, a record lost.
#
# Usage: scripts/soak.sh DAYS   (SOAK_MINUTE_MS, default 40: a minute's
# length in ms; BUILD_DIR, default build; SOAK_SKIP_BUILD=1 takes the build
# as it is, as the test suite does; SOAK_KEEP=1 keeps the players' files and
# logs)
set -euo pipefail
cd "$(dirname "$0")/.."

days=${1:?usage: scripts/soak.sh DAYS}
[[ "$days" =~ ^[1-9][0-9]*$ ]] || { echo "soak: DAYS is a whole number of days" >&2; exit 2; }
minute_ms=${SOAK_MINUTE_MS:-40}
speed=$((60000 / minute_ms))
minutes=$((days * 1440))
build=${BUILD_DIR:-build}
players=(100001 100002)
password=secret

# The build and the tools the check reads with (sqlite3, curl).
[ "${SOAK_SKIP_BUILD:-0}" = 1 ] || scripts/setup.sh >/dev/null

work=$(mktemp -d)
world_pid=
cleanup() {
  [ -n "$world_pid" ] && kill "$world_pid" 2>/dev/null || true
  jobs -p | xargs -r kill 2>/dev/null || true
  if [ "${SOAK_KEEP:-0}" = 1 ]; then echo "soak: kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

# The players' own home: settings, the store and the code folder, private.
mkdir -p "$work/bin" "$work/home" "$work/run"
chmod 700 "$work/run"
cp "$build/bin/voxa-assistant" "$work/bin/"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=offscreen
unset DBUS_SESSION_BUS_ADDRESS

"$build/bin/voxa-world" --port 0 --test --password "$password" --friends 20 \
  --players "${#players[@]}" --speed "$speed" --session-minutes 1440 >"$work/world.log" 2>&1 &
world_pid=$!
for _ in $(seq 100); do
  grep -q '^listening on ' "$work/world.log" 2>/dev/null && break
  sleep 0.1
done
server=$(sed -n 's/^listening on //p' "$work/world.log" | head -1)
[ -n "$server" ] || { echo "soak: voxa-world did not start" >&2; cat "$work/world.log" >&2; exit 1; }

assistant() {
  "$work/bin/voxa-assistant" --headless --server "$server" --minute-ms "$minute_ms" "$@"
}

# A first sign-in of each player remembers the account and makes the store.
for p in "${players[@]}"; do
  printf '%s\nABCD\n' "$password" |
    assistant --account "$p" --password-stdin --run-minutes 1 >/dev/null 2>"$work/first-$p.err" ||
    { echo "soak: player $p could not sign in" >&2; cat "$work/first-$p.err" >&2; exit 1; }
done
store=$(find "$work" -name use.edb | head -1)
[ -n "$store" ] || { echo "soak: no use.edb was made" >&2; exit 1; }

# Both ticket after 200 minutes and re-park after 300; the first plays
# within working hours only.
blob() { printf "CAST('%s' AS BLOB)" "$1"; }
option() {
  sqlite3 "$store" "INSERT OR REPLACE INTO account_options (player, name, value)
                    VALUES ($(blob "$1"), $(blob "$2"), $(blob "$3"))"
}
for p in "${players[@]}"; do
  option "$p" 选择框1 1
  option "$p" 编辑框1 200
  option "$p" 选择框2 1
  option "$p" 编辑框2 300
done
option "${players[0]}" 编辑框_工作时间 "07:30-12:30,13:30-23:00"
option "${players[0]}" 编辑框_随机偏移 20

# The run: codes come from standard input whenever a sign-in asks again.
pids=()
for p in "${players[@]}"; do
  assistant --account "$p" --run-minutes "$minutes" < <(yes ABCD) \
    >"$work/$p.out" 2>"$work/$p.err" &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  code=0
  wait "${pids[$i]}" || code=$?
  if [ "$code" -ne 0 ]; then
    echo "soak: player ${players[$i]} ended with status $code" >&2
    tail -5 "$work/${players[$i]}.err" >&2
    status=1
  fi
done

# The world's own count of what each player did.
stat() { curl -sf "$server/world/stats?player=$1" | sed -n "s/^$2 //p"; }

failed=0
for p in "${players[@]}"; do
  report=$(sed -n 's/^voxa-assistant: ran //p' "$work/$p.err" | tail -1)
  if [ -z "$report" ]; then
    echo "soak: player $p: no report" >&2
    tail -20 "$work/$p.err" >&2
    failed=1
    continue
  fi
  # "10080 minutes, 10080 ticks, 3 re-sign-ins, rss 31.2 -> 32.0 MiB"
  ran=$(sed -E 's/^([0-9]+) minutes.*/\1/' <<<"$report")
  ticks=$(sed -E 's/.* ([0-9]+) ticks.*/\1/' <<<"$report")
  resigned=$(sed -E 's/.* ([0-9]+) re-sign-ins.*/\1/' <<<"$report")
  rss=$(sed -E 's/.*rss (.*) MiB$/\1/' <<<"$report")
  records=$(sqlite3 "$store" "SELECT count(*) FROM activity WHERE account = $(blob "$p")")
  succeeded=$(sqlite3 "$store" "SELECT count(*) FROM activity WHERE account = $(blob "$p") AND ok = 1")
  applied=$(stat "$p" applied)
  ended=$(stat "$p" sessions-ended)
  lost=$(( applied > succeeded ? applied - succeeded : 0 ))
  echo "soak: player $p: $days days, $ran minutes, $ticks ticks, $resigned re-sign-ins, rss $rss MiB, records $records, lost $lost"

  first=${rss%% ->*}
  last=${rss##*-> }
  [ "$ticks" -eq "$ran" ] || { echo "soak: player $p: $ticks ticks in $ran minutes" >&2; failed=1; }
  [ "$ran" -ge "$minutes" ] || { echo "soak: player $p: ran $ran of $minutes minutes" >&2; failed=1; }
  [ "$resigned" -ge "${ended:-0}" ] ||
    { echo "soak: player $p: $ended sign-ins ended, $resigned recovered" >&2; failed=1; }
  [ "$lost" -eq 0 ] ||
    { echo "soak: player $p: the world applied $applied commands, $succeeded recorded" >&2; failed=1; }
  awk -v a="$first" -v b="$last" 'BEGIN { exit !(b - a <= 5.0) }' ||
    { echo "soak: player $p: rss grew from $first to $last MiB" >&2; failed=1; }
done
exit $(( failed || status ))
