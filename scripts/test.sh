#!/usr/bin/env bash
# Sets up the machine, builds, starts a Firebird server on 127.0.0.1 for the server-mode tests,
# runs the whole suite with ctest and stops the server again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NUBO_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

state=$(mktemp -d /tmp/nubo-fbserver.XXXXXX)
trap '"$root/scripts/fbserver.sh" stop "$state"; rm -rf "$state"' EXIT
"$root/scripts/fbserver.sh" start "$state"
export NUBO_TEST_SERVER NUBO_TEST_SERVER_DIR
NUBO_TEST_SERVER=$(cat "$state/address")
NUBO_TEST_SERVER_DIR=$state/data

cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
