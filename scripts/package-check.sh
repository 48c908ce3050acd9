#!/usr/bin/env bash
# Builds the Debian package and checks it as a user meets it: installs it with
# apt, runs the installed assistant's --version and a headless sign-in against
# the installed voxa-world (in a home of its own, so that use.edb must land
# in $XDG_DATA_HOME, never beside the program), checks the manual pages, the
# desktop entry and the metadata as installed, runs lintian over the package
# (errors fail, warnings are listed), and removes the package again.
# Runs as root or through sudo; continuous integration calls it.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
app_id=io.github.voxa.Assistant

scripts/package.sh >/dev/null
version=$(build/bin/voxa-assistant --version | awk '{print $2}')
deb=build/voxa-assistant_${version}_amd64.deb
[ -f "$deb" ] || { echo "package-check: $deb was not built" >&2; exit 1; }

work=$(mktemp -d)
world_pid=
installed=0
cleanup() {
  [ -n "$world_pid" ] && kill "$world_pid" 2>/dev/null || true
  [ "$installed" = 1 ] && DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq --purge voxa-assistant >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "package-check: $*" >&2
  exit 1
}

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
installed=1

[ "$(/usr/bin/voxa-assistant --version)" = "voxa-assistant $version" ] ||
  fail "the installed voxa-assistant says $(/usr/bin/voxa-assistant --version)"
for program in voxa-world voxa-inspect voxa-pack; do
  [ "$(/usr/bin/$program --version)" = "$program $version" ] || fail "$program --version"
done

# A headless sign-in of the installed assistant against the installed world,
# in a home of its own.
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=offscreen
unset DBUS_SESSION_BUS_ADDRESS
/usr/bin/voxa-world --test --password secret --port 0 >"$work/world.log" 2>&1 &
world_pid=$!
for _ in $(seq 100); do
  grep -q '^listening on ' "$work/world.log" && break
  sleep 0.1
done
url=$(sed -n 's/^listening on //p' "$work/world.log" | head -n 1)
[ -n "$url" ] || { cat "$work/world.log" >&2; fail "the installed voxa-world did not start"; }
printf 'secret\nABCD\n' | /usr/bin/voxa-assistant --headless --account 100001 --password-stdin \
  --server "$url" --run-minutes 1 --minute-ms 50 >"$work/out" 2>"$work/errors" ||
  { cat "$work/out" "$work/errors" >&2; fail "the installed assistant's headless run failed"; }
grep -q 'ran 1 minutes' "$work/errors" || { cat "$work/errors" >&2; fail "no run report"; }
grep -q 'is not used' "$work/errors" && { cat "$work/errors" >&2; fail "a file of the program was refused"; }
[ -f "$XDG_DATA_HOME/voxa-assistant/use.edb" ] || fail "use.edb is not in \$XDG_DATA_HOME/voxa-assistant"
[ ! -e /usr/bin/use.edb ] || fail "use.edb lies beside the installed program"
kill "$world_pid"
world_pid=

# The installed program draws the activity page's chart from its module in
# /usr/lib/voxa-assistant as the build tree's does from beside it.
mkdir -p "$work/installed" "$work/built"
/usr/bin/voxa-assistant --screenshot "$work/installed" 2>"$work/errors" ||
  { cat "$work/errors" >&2; fail "the installed assistant's screenshots failed"; }
build/bin/voxa-assistant --screenshot "$work/built" 2>/dev/null
cmp -s "$work/installed/main_window_activity.png" "$work/built/main_window_activity.png" ||
  fail "the installed assistant's activity page differs from the build's (no chart?)"

# What the desktop reads.
for page in voxa-assistant voxa-world voxa-inspect voxa-pack; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" ||
  { cat "$work/appstream.log" >&2; fail "the metadata does not validate"; }
for size in 16 32 48 64 128 256; do
  [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size}x$size icon"
done
grep -qx 'ExecStart=/usr/bin/voxa-assistant --headless --account %i --password-stdin' \
  /usr/lib/systemd/user/voxa-assistant@.service || fail "the user unit does not start /usr/bin/voxa-assistant"

# lintian fails on errors; the warnings it leaves are listed.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian found errors"; }
sed 's/^/package-check: lintian: /' "$work/lintian.log"

echo "package-check: $deb installs, runs and passes its checks ($((SECONDS - started)) s)"
