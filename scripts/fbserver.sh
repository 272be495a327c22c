#!/usr/bin/env bash
# fbserver.sh start|stop STATE: a private Firebird server on 127.0.0.1 and a free port,
# with its own lock folder and a data folder the server user can reach.
set -euo pipefail
cmd=$1 state=$2

if [ "$cmd" = stop ]; then
  if [ -f "$state/pid" ]; then
    pid=$(cat "$state/pid")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  exit 0
fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
security=/var/lib/firebird/3.0/system/security3.fdb
password=${NUBO_DB_PASSWORD:-quillrest}

# The server reads SYSDBA's password from its security database; set it with the embedded engine
# while no server has it open. The password reaches isql on standard input, not its command line.
printf "CREATE OR ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" "$password" \
  | "${sudo[@]}" env FIREBIRD_LOCK="$state/setup-lock" isql-fb -q -b "$security" >/dev/null
"${sudo[@]}" chown firebird:firebird "$security"
"${sudo[@]}" rm -rf "$state/setup-lock"
if [ -f /var/log/firebird/firebird3.0.log ]; then
  "${sudo[@]}" chown firebird:firebird /var/log/firebird/firebird3.0.log
fi

port=30500
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done

mkdir -p "$state/lock" "$state/data"
chmod 0755 "$state"
chmod 0777 "$state/data"
"${sudo[@]}" chown firebird:firebird "$state/lock"
FIREBIRD_LOCK="$state/lock" setsid "${sudo[@]}" setpriv --reuid=firebird --regid=firebird --init-groups \
  /usr/sbin/firebird -p "$port" >"$state/server.log" 2>&1 &
echo $! >"$state/pid"
for _ in $(seq 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "127.0.0.1/$port" >"$state/address"
    exit 0
  fi
  sleep 0.1
done
echo "the Firebird server did not start; see $state/server.log" >&2
exit 1
