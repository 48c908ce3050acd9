#!/usr/bin/env bash
# Fuzzes every reader for SECONDS each (default 60) with libFuzzer.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# Builds build-fuzz/ with clang. New inputs go to build-fuzz/corpus/<target>/
# (the seed corpus in tests/fuzz/corpus/ is only read); a crash leaves its
# input in build-fuzz/findings/. Copy a finding into the seed corpus once the
# reader is fixed, so the suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true

packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi

build_dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DVOXA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in tests/fuzz/corpus/*/; do
    targets+=("$(basename "$seeds")")
  done
fi

mkdir -p "$build_dir/findings"
status=0
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: $seconds s"
  "$build_dir/bin/fuzz_$target" "$corpus" "tests/fuzz/corpus/$target" \
      -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build_dir/findings/$target-" || status=1
done
exit $status
