#!/usr/bin/env bash
# Builds the Debian package, build/voxa-assistant_VERSION_amd64.deb: the
# build tree is configured for the /usr prefix (which the user unit's
# ExecStart names), what the package holds is built, and cpack lays it out.
# Extra arguments go to cmake. BUILD_DIR (default: build) picks the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target voxa-assistant voxa-world voxa-inspect \
  voxa-pack voxa-chart voxa-sound voxa-man voxa-changelog
(cd "$build_dir" && cpack -G DEB)
