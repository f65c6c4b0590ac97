#!/bin/sh
# Makes the zip that a Windows user unpacks anywhere: pavlex.exe (and
# pavlex-audit.exe where the build has it), the example data sets, the
# README and the manual pages as text, the texts with CR LF line ends.
#
#   tools/dist_windows.sh BUILD_DIR
#
# BUILD_DIR is a Windows build (cmake/x86_64-w64-mingw32.cmake); the zip is
# written there as pavlex-VERSION-windows-x86_64.zip.
set -eu

build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(pavlex VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=pavlex-$version-windows-x86_64
stage=$build/$name

with_crlf() { sed 's/$/\r/'; }
# The manual as plain text: no escape sequences, no overstriking.
manual_text() { groff -man -Tutf8 -P-cbou "$1" | with_crlf; }

rm -rf "$stage" "$build/$name.zip"
mkdir -p "$stage/examples"
x86_64-w64-mingw32-strip -o "$stage/pavlex.exe" "$build/pavlex.exe"
manual_text "$root/doc/pavlex.1" > "$stage/pavlex.txt"
if [ -e "$build/audit/pavlex-audit.exe" ]; then
  x86_64-w64-mingw32-strip -o "$stage/pavlex-audit.exe" "$build/audit/pavlex-audit.exe"
  manual_text "$root/doc/pavlex-audit.1" > "$stage/pavlex-audit.txt"
fi
with_crlf < "$root/README.md" > "$stage/README.txt"
cp "$root"/examples/*.dat "$stage/examples/"
(cd "$build" && cmake -E tar cf "$name.zip" --format=zip "$name")
rm -rf "$stage"
echo "$build/$name.zip"
