#!/usr/bin/env bash
# Installs the build into a temporary folder with DESTDIR and checks what a desktop sees there.
# Usage: installlayout.sh <build folder>
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

expected=(
  bin/nubo3 bin/siapedit
  share/nubo3/nubo0.fdb share/nubo3/demo0.fdb
  share/applications/ar.nubo3.nubo3.desktop share/applications/ar.nubo3.siapedit.desktop
  share/metainfo/ar.nubo3.nubo3.metainfo.xml share/metainfo/ar.nubo3.siapedit.metainfo.xml
  share/icons/hicolor/scalable/apps/ar.nubo3.nubo3.svg share/icons/hicolor/scalable/apps/ar.nubo3.siapedit.svg
  share/mime/packages/nubo3.xml
  share/doc/nubo3/copyright share/doc/nubo3/changelog.gz
  share/man/man1/nubo3.1.gz share/man/man1/siapedit.1.gz
)
icon_sizes=(16 22 24 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
  for p in nubo3 siapedit; do
    expected+=("share/icons/hicolor/${size}x$size/apps/ar.nubo3.$p.png")
  done
done
for f in "${expected[@]}"; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done
# nothing else: no test or benchmark programs, no build leftovers
count=$(find "$root" -type f | wc -l)
[ "$count" -eq "${#expected[@]}" ] || { find "$root" -type f >&2; fail "$count files installed, ${#expected[@]} expected"; }
[ -x "$usr/bin/nubo3" ] && [ -x "$usr/bin/siapedit" ] || fail "programs not executable"
# the databases are read-only resources for everyone
for db in nubo0.fdb demo0.fdb; do
  [ "$(stat -c %a "$usr/share/nubo3/$db")" = 644 ] || fail "$db is not 644"
  cmp -s "$build/bin/$db" "$usr/share/nubo3/$db" || fail "$db differs from the build"
done

# each PNG is drawn at the size its folder says (width and height are the header's bytes 16 to 23)
for size in "${icon_sizes[@]}"; do
  for png in "$usr/share/icons/hicolor/${size}x$size/apps/"*.png; do
    [ "$(head -c 8 "$png" | od -An -c | tr -d ' ')" = '211PNG\r\n032\n' ] || fail "$png is not a PNG"
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [ "$w $h" = "$size $size" ] || fail "$png is $w x $h"
  done
done

for p in nubo3 siapedit; do
  version=$("$usr/bin/$p" --version)
  [[ $version == "$p "[0-9]* ]] || fail "$p --version printed: $version"
  "$usr/bin/$p" --help | grep -q "^Uso:" || fail "$p --help"
  if "$usr/bin/$p" --no-existe >/dev/null 2>&1; then fail "$p accepted an unknown option"; fi
  grep -q "^Exec=$p %f$" "$usr/share/applications/ar.nubo3.$p.desktop" || fail "$p's menu entry"
  grep -q "^Categories=Office;Finance;$" "$usr/share/applications/ar.nubo3.$p.desktop" || fail "$p's categories"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$usr"/share/applications/*.desktop
else
  echo "desktop-file-validate not installed: menu entries not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$usr"/share/metainfo/*.xml >/dev/null || appstreamcli validate --no-net "$usr"/share/metainfo/*.xml
else
  echo "appstreamcli not installed: metainfo not validated"
fi
# the file types as the desktop's database reads them
if command -v update-mime-database >/dev/null; then
  update-mime-database "$usr/share/mime" >/dev/null 2>&1
  globs=$usr/share/mime/globs2
  grep -q ":application/x-nubo3-company:\*\.nb3$" "$globs" || fail "no .nb3 type"
  for name in VENTAS.txt VENTAS_ALICUOTAS.txt COMPRAS.txt COMPRAS_ALICUOTAS.txt; do
    # names are matched whatever their case
    grep -qi ":text/x-nubo3-information:$name$" "$globs" || fail "no type for $name"
  done
  if grep -q "x-nubo3-information:\*\.txt" "$globs"; then fail "every text file claimed"; fi
fi
echo "install layout ok"
