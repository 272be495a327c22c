#!/usr/bin/env bash
# Sets up the machine, builds, and starts nubo3 (embedded engine, demo company on first start).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "${NUBO_BUILD_DIR:-$root/build}/bin/nubo3" "$@"
