#!/usr/bin/env bash
# Sets up the machine, builds the programs and the template databases (not the tests), and
# starts nubo3 (embedded engine, demo company on first start).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NUBO_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" nubo3 siapedit templates
exec "$build/bin/nubo3" "$@"
