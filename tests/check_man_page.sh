#!/bin/sh
# Renders the manual page and fails on any warning of the formatter.
# Skipped (status 77) when neither groff nor man is installed.
page=$1
if command -v groff >/dev/null 2>&1; then
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
elif command -v man >/dev/null 2>&1; then
  warnings=$(man -l --warnings "$page" 2>&1 >/dev/null)
else
  echo "skipped: neither groff nor man is installed"
  exit 77
fi
if [ -n "$warnings" ]; then
  printf '%s\n' "$warnings"
  exit 1
fi
echo "$page renders without warnings"
