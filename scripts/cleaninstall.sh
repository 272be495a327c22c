#!/usr/bin/env bash
# Installs the package on a clean Debian 12 (a debootstrap minbase chroot), starts both programs
# offscreen as two ordinary users, removes it with --purge and checks that nothing of it is left
# and that the users' companies are untouched. Not part of the test suite: it needs root and the
# Debian mirror (it installs debootstrap when missing), and takes some minutes.
# Usage: scripts/cleaninstall.sh [<package.deb>] [<folder for the chroot>]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(ls "$root"/build/package/nubo3_*.deb | tail -1)}
parent=${2:-$root/build}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "cleaninstall.sh needs root (debootstrap, chroot)" >&2; exit 2; }
if ! command -v debootstrap >/dev/null; then
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi

chroot=$(mktemp -d "$parent/cleaninstall.XXXXXX")
chmod 755 "$chroot" # its root folder: mktemp makes it the owner's only
cleanup() {
  if mountpoint -q "$chroot/proc"; then umount "$chroot/proc" || true; fi
  # never a removal through a mounted /proc
  if mountpoint -q "$chroot/proc"; then echo "left $chroot: /proc still mounted" >&2; else rm -rf "$chroot"; fi
}
trap cleanup EXIT
step() { echo "== $*"; }
inside() { chroot "$chroot" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

step "debootstrap bookworm minbase into $chroot"
debootstrap --variant=minbase bookworm "$chroot" "$mirror" >"$chroot.log" 2>&1 || { tail "$chroot.log"; exit 1; }
rm -f "$chroot.log"
cat >"$chroot/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$chroot/etc/resolv.conf"
mount -t proc proc "$chroot/proc"
inside apt-get update -q >/dev/null

# two users, each with a company of their own (a copy of the demo) and an information-file pair
cp "$deb" "$chroot/tmp/"
cp "$root/build/bin/demo0.fdb" "$chroot/tmp/acme.nb3"
cp "$root"/siapedit/tests/data/VENTAS.txt "$root"/siapedit/tests/data/VENTAS_ALICUOTAS.txt "$chroot/tmp/"
chmod 644 "$chroot"/tmp/*
for user in ana bob; do
  inside useradd -m "$user"
  inside su "$user" -c 'mkdir ~/Contab ~/siap && cp /tmp/acme.nb3 ~/Contab/ && cp /tmp/VENTAS*.txt ~/siap/'
done

step "apt-get install ./$(basename "$deb")"
inside bash -c "cd /tmp && apt-get install -y -q ./$(basename "$deb")" | grep -E "^(Need to get|After this|[0-9]+ upgraded)|nubo3"
inside dpkg -L nubo3 >"$chroot/tmp/nubo3.files"
echo "$(wc -l <"$chroot/tmp/nubo3.files") paths in the package"

cat >"$chroot/tmp/session.sh" <<'EOF'
#!/bin/bash
# as an ordinary user: the first start opens the demo, a company argument opens that company,
# SIGTERM closes like the window; siapedit keeps running with the pair it was given
set -u
export QT_QPA_PLATFORM=offscreen
nubo3 --version && siapedit --version
open_and_close() {
  nubo3 "$@" >>~/nubo3.out 2>&1 &
  local pid=$! i mask
  # ready once it catches SIGHUP as well: the company is open and the window waits
  for ((i = 0; i < 600; i++)); do
    mask=$(awk '/^SigCgt:/ {print $2}' /proc/$pid/status 2>/dev/null) || break
    (((0x$mask & 1) != 0)) && break
    sleep 0.1
  done
  kill -TERM $pid
  wait $pid
  echo "nubo3 $* ended with $? after SIGTERM; remembered $(tr -d '\r' <~/.local/share/nubo3/nubo.ini | grep '^Base0=')"
}
open_and_close
open_and_close ~/Contab/acme.nb3
ls ~/.local/share/nubo3/RESPALDOS
siapedit ~/siap/VENTAS.txt >~/siapedit.out 2>&1 &
sleep 3
kill -0 $! && echo "siapedit running with ~/siap/VENTAS.txt" && kill $!
EOF
chmod +x "$chroot/tmp/session.sh"
for user in ana bob; do
  step "$user"
  inside su "$user" -c /tmp/session.sh
done
[ -e "$chroot/tmp/firebird" ] && echo "NOTE: the engine used the shared /tmp/firebird"
# the users' files as the package leaves them
sums() { (cd "$chroot/home" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
sums >"$chroot/tmp/homes.before"

step "apt-get remove --purge nubo3"
inside apt-get remove --purge -y -q nubo3 | grep -E "^(Removing|Purging|[0-9]+ upgraded)"
left=0
while read -r path; do
  # folders shared with other packages stay
  [ -d "$chroot$path" ] && continue
  [ -e "$chroot$path" ] && { echo "LEFT: $path"; left=1; }
done <"$chroot/tmp/nubo3.files"
for path in /usr/share/nubo3 /usr/share/doc/nubo3; do [ -e "$chroot$path" ] && { echo "LEFT: $path"; left=1; }; done
ls "$chroot"/var/lib/dpkg/info/nubo3.* 2>/dev/null && left=1
sums >"$chroot/tmp/homes.after"
if cmp -s "$chroot/tmp/homes.before" "$chroot/tmp/homes.after"; then
  echo "the users' $(wc -l <"$chroot/tmp/homes.after") files are untouched"
else
  diff "$chroot/tmp/homes.before" "$chroot/tmp/homes.after"
  left=1
fi
[ "$left" -eq 0 ] && echo "clean install and removal ok" || { echo "FAILED"; exit 1; }
