#!/usr/bin/env bash
# build.sh ISQL OUTPUT [--stamp VERSION ROUTINE_SCRIPT... --] SCRIPT... : creates a UTF8 database
# at OUTPUT from the SQL scripts, in order. With --stamp, the database records schema VERSION and
# the digest of the routine scripts (their bytes in that order), as the program's upgrade does.
# Builds to a temporary name and renames, so a failed build leaves no stale database behind.
set -euo pipefail
isql=$1 out=$2; shift 2
stamp=""
if [ "${1:-}" = --stamp ]; then
  version=$2; shift 2
  routines=()
  while [ "$1" != -- ]; do routines+=("$1"); shift; done
  shift
  digest=$(cat "${routines[@]}" | sha1sum | cut -c1-40)
  stamp="INSERT INTO esquema (version, rutinas) VALUES ($version, '$digest');"
fi
tmp="$out.tmp"
driver="$out.driver.sql"
gfix="$(dirname "$(command -v "$isql")")/gfix"
rm -f "$tmp"
trap 'rm -f "$driver"' EXIT
echo "CREATE DATABASE '$tmp' USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;" > "$driver"
"$isql" -q -b -i "$driver"
# Built without waiting on the disk at every commit; the database keeps forced writes on after.
"$gfix" -write async -user SYSDBA "$tmp"
{
  echo "SET SQL DIALECT 3;"
  echo "SET NAMES UTF8;"
  echo "SET BAIL ON;"
  echo "CONNECT '$tmp' USER 'SYSDBA';"
  for script in "$@"; do
    echo "INPUT '$(readlink -f "$script")';"
    echo "COMMIT;"
  done
  [ -z "$stamp" ] || echo "$stamp"
  echo "COMMIT;"
} > "$driver"
if ! "$isql" -q -b -i "$driver" || ! "$gfix" -write sync -user SYSDBA "$tmp"; then
  rm -f "$tmp"
  exit 1
fi
mv -f "$tmp" "$out"
