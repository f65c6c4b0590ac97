#!/bin/sh
# Makes the zip that a Windows user unpacks anywhere: pavlex.exe, the
# example data sets, the manual page as text, a README of its own for
# Windows users and, when one is given, the page; the texts with CR LF
# line ends.
#
#   tools/dist_windows.sh [--page FILE] [--out DIR] BUILD_DIR
#
# BUILD_DIR is a Windows build (cmake/x86_64-w64-mingw32.cmake); the zip,
# pavlex-VERSION-windows-x86_64.zip, is written there or in DIR. The page
# FILE (the web build's pavlex.html) goes in as pavlex.html, and the lines
# of the README that speak of it, marked [page] in doc/windows-readme.txt,
# go in only with it: the README names no file that the zip lacks.
set -eu

page=
out=
while [ $# -gt 1 ]; do
  case $1 in
    --page) page=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 1 ]; then
  echo "usage: $0 [--page FILE] [--out DIR] BUILD_DIR" >&2
  exit 2
fi

build=$(cd "$1" && pwd)
out=$(cd "${out:-$build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(pavlex VERSION \([0-9.]*\).*/\1/p' \
  "$root/CMakeLists.txt")
name=pavlex-$version-windows-x86_64
stage=$out/$name

with_crlf() { sed 's/$/\r/'; }
# The manual as plain text: no escape sequences, no overstriking.
manual_text() { groff -man -Tutf8 -P-cbou "$1" | with_crlf; }
readme_text() {
  if [ -n "$page" ]; then
    sed 's/^\[page\]//' "$root/doc/windows-readme.txt"
  else
    sed '/^\[page\]/d' "$root/doc/windows-readme.txt"
  fi | with_crlf
}

rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/examples"
x86_64-w64-mingw32-strip -o "$stage/pavlex.exe" "$build/pavlex.exe"
manual_text "$root/doc/pavlex.1" > "$stage/pavlex.txt"
readme_text > "$stage/README.txt"
if [ -n "$page" ]; then cp "$page" "$stage/pavlex.html"; fi
cp "$root"/examples/*.dat "$stage/examples/"
(cd "$out" && cmake -E tar cf "$name.zip" --format=zip "$name")
rm -rf "$stage"
echo "$out/$name.zip"
