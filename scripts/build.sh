#!/usr/bin/env bash
# Configures (once) and builds into build/ with Ninja on every core: everything, or the targets named.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NUBO_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
