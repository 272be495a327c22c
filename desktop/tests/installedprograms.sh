#!/usr/bin/env bash
# Installs the build into a temporary folder with DESTDIR and runs an installed program offscreen
# in a session of its own (HOME and XDG folders in the temporary folder, nothing of the user's):
#   nubo3     opens the demo company from the installed share folder on its first start, and
#             closes like its window when the session ends (SIGTERM)
#   nubo3-startup-error
#             given a company file that is no database, stops at the start-up error and still
#             ends when the session does (SIGTERM), leaving the file as it was
#   siapedit  opens the information file it is given with its rate file (seen through strace)
# Usage: installedprograms.sh <build folder> nubo3 <isql-fb> | nubo3-startup-error | siapedit <fixture folder>
set -euo pipefail
build=$1 program=$2
tmp=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$tmp/out" ] && sed 's/^/  program: /' "$tmp/out" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >/dev/null
usr=$tmp/root/usr
home=$tmp/home
mkdir -p "$home" && mkdir -m 700 "$tmp/run"
# env runs the program in its own process: $! is the program's
session=(env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$tmp/run" LANG=C.UTF-8
  QT_QPA_PLATFORM=offscreen)
# waits up to 60 s for `$@` to hold while the program runs
await() {
  local i
  for ((i = 0; i < 600; i++)); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "$program ended on its own"
    sleep 0.1
  done
  fail "$program did not get to: $*"
}

case $program in
nubo3)
  isql=$3
  data=$home/.local/share/nubo3
  demo=$data/Datos/demo.nb3
  "${session[@]}" "$usr/bin/nubo3" >"$tmp/out" 2>&1 &
  pid=$!
  # Once the company is open and the window waits, it catches SIGHUP too (the engine catches only
  # SIGTERM and SIGINT).
  takes_hangup() { local mask; mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status") && (((0x$mask & 1) != 0)); }
  # the settings file ends its lines with CR LF
  setting() { tr -d '\r' <"$data/nubo.ini" 2>/dev/null | grep -E "^$1="; }
  # The engine may take SIGHUP while it loads, before the demo is copied: wait for both.
  opened() { takes_hangup && [ -f "$demo" ] && [ "$(setting Base0)" = "Base0=$demo" ]; }
  await opened
  [ -f "$demo" ] || fail "no demo company in $data/Datos"
  [ "$(setting Base0)" = "Base0=$demo" ] || fail "the demo is not the remembered company: $(setting Base0)"
  # the engine's lock files are the user's own, not in /tmp/firebird where another user may own them
  [ -f "$tmp/run/nubo3-firebird/fb_init" ] || fail "the engine's lock files are not in the user's runtime folder"

  kill -TERM "$pid"
  ended() { ! kill -0 "$pid" 2>/dev/null; }
  for ((i = 0; i < 600; i++)); do ended && break; sleep 0.1; done
  ended || fail "nubo3 did not end on SIGTERM"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "nubo3 ended with $status after SIGTERM"
  # closed as its window closes: where the window was, the daily copy, the checked schema
  setting 'MainWidth' | grep -q '=[1-9]' || fail "the window's place was not remembered"
  copies=("$data"/RESPALDOS/*)
  [ "${#copies[@]}" -eq 1 ] && cmp -s "${copies[0]}" "$demo" || fail "no daily copy of the demo: ${copies[*]}"
  grep -qF "$demo" "$data/Esquemas.txt" || fail "the demo's schema was not recorded"
  # the engine opened the demo (its header counts attachments and transactions), the installed one stays as shipped
  if cmp -s "$usr/share/nubo3/demo0.fdb" "$demo"; then fail "the demo company was never opened"; fi
  cmp -s "$build/bin/demo0.fdb" "$usr/share/nubo3/demo0.fdb" || fail "the installed demo0.fdb was written"
  years=$(echo "select 'years=' || count(*) from ejerc;" | "${session[@]}" FIREBIRD_LOCK="$tmp/run/nubo3-firebird" "$isql" -q -user SYSDBA "$demo" | grep -o 'years=[0-9]*')
  [ "$years" = years=2 ] || fail "the demo company does not read back: $years"
  ;;
nubo3-startup-error)
  company=$tmp/rota.nb3
  printf 'esto no es una empresa\r\n' >"$company"
  cp "$company" "$tmp/rota.orig"
  "${session[@]}" "$usr/bin/nubo3" "$company" >"$tmp/out" 2>&1 &
  pid=$!
  # The engine has tried the file once its lock files exist: from then on it catches SIGTERM
  # itself, and the error it found waits in a message box.
  engine_started() { [ -f "$tmp/run/nubo3-firebird/fb_init" ]; }
  await engine_started
  kill -TERM "$pid"
  ended() { ! kill -0 "$pid" 2>/dev/null; }
  for ((i = 0; i < 300; i++)); do ended && break; sleep 0.1; done
  ended || fail "nubo3 did not end on SIGTERM while its start-up error was shown"
  wait "$pid" || true
  pid=
  cmp -s "$company" "$tmp/rota.orig" || fail "the file that is no company was written"
  ;;
siapedit)
  fixtures=$3
  files=$tmp/files
  mkdir "$files"
  cp "$fixtures/VENTAS.txt" "$fixtures/VENTAS_ALICUOTAS.txt" "$files/"
  # the editor keeps no file open: the files it opened are read from a trace of its calls
  "${session[@]}" strace -qq -f -o "$tmp/trace" -e trace=openat -e status=successful -- \
    bash -c 'echo $$ >"$1"; shift; exec "$@"' - "$tmp/pid" "$usr/bin/siapedit" "$files/VENTAS.txt" >"$tmp/out" 2>&1 &
  tracer=$!
  for ((i = 0; i < 600; i++)); do [ -s "$tmp/pid" ] && break; sleep 0.1; done
  if ! kill -0 "$tracer" 2>/dev/null && grep -q "Operation not permitted" "$tmp/out"; then
    echo "strace may not trace here: skipped"
    exit 77
  fi
  pid=$(cat "$tmp/pid")
  opened() { grep -qF "\"$files/VENTAS.txt\", O_RDONLY" "$tmp/trace" && grep -qF "\"$files/VENTAS_ALICUOTAS.txt\", O_RDONLY" "$tmp/trace"; }
  await opened
  # still running: no crash on what it read
  kill -0 "$pid" || fail "siapedit ended after reading the pair"
  ;;
*)
  fail "unknown program $program"
  ;;
esac
echo "installed $program ok"
