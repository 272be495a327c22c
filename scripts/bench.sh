#!/usr/bin/env bash
# Builds and runs the benchmarks (never part of the test suite). Arguments pick benchmarks by name.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NUBO_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
# hledger is the yardstick of the account reports' benchmark only; the build and the tests never need it.
if ! command -v hledger >/dev/null; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends hledger
fi
"$root/scripts/build.sh"
for b in "$build"/bin/bench_*; do
  name=$(basename "$b")
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "${name#bench_}"; then continue; fi
  echo "== $name"
  "$b"
done
