#!/usr/bin/env bash
# build.sh ISQL OUTPUT SCRIPT... : creates a UTF8 database at OUTPUT from the SQL scripts, in order.
# Builds to a temporary name and renames, so a failed build leaves no stale database behind.
set -euo pipefail
isql=$1 out=$2; shift 2
tmp="$out.tmp"
driver="$out.driver.sql"
rm -f "$tmp"
{
  echo "SET SQL DIALECT 3;"
  echo "SET NAMES UTF8;"
  echo "SET BAIL ON;"
  echo "CREATE DATABASE '$tmp' USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;"
  for script in "$@"; do
    echo "INPUT '$(readlink -f "$script")';"
  done
  echo "COMMIT;"
} > "$driver"
if ! "$isql" -q -b -i "$driver"; then
  rm -f "$tmp"
  exit 1
fi
rm -f "$driver"
mv -f "$tmp" "$out"
