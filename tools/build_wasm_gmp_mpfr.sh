#!/bin/sh
# Builds GMP (with its C++ interface) and MPFR for WebAssembly with
# emscripten, from Debian's source packages, into FOLDER:
#
#   tools/build_wasm_gmp_mpfr.sh FOLDER
#
# FOLDER/lib and FOLDER/include then hold the static archives and headers
# that the page's programs link. A finished build is kept: the script does
# nothing when the archives are there.
#
# The sources come through apt-get source with a source list of the build's
# own (FOLDER/apt), made from the machine's list of binary packages with
# every "deb" line or stanza read as "deb-src". The machine's own sources,
# lists and caches are left as they are.
set -eu

[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
if [ -e "$out/lib/libmpfr.a" ] && [ -e "$out/lib/libgmpxx.a" ]; then
  exit 0
fi

apt_folder=$out/apt
mkdir -p "$apt_folder/sources" "$apt_folder/lists/partial" \
  "$apt_folder/cache/archives/partial" "$out/src"

# The source list: each deb822 stanza and each one-line entry of the
# machine's list, for source packages.
for list in /etc/apt/sources.list.d/*.sources; do
  [ -e "$list" ] || continue
  sed 's/^Types:.*$/Types: deb-src/' "$list" \
    >"$apt_folder/sources/$(basename "$list")"
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$list" ] || continue
  sed -n 's/^deb[[:space:]]/deb-src /p' "$list" \
    >>"$apt_folder/sources/one-line.list"
done

set -- -o Dir::Etc::SourceList=/dev/null \
  -o Dir::Etc::SourceParts="$apt_folder/sources" \
  -o Dir::State::Lists="$apt_folder/lists" \
  -o Dir::Cache="$apt_folder/cache" \
  -o Debug::NoLocking=1
# The downloads land in the build's folders, which apt's own user need
# not be able to write.
[ "$(id -u)" -eq 0 ] && set -- "$@" -o APT::Sandbox::User=root

if ! ls "$out"/src/gmp-*/configure >/dev/null 2>&1 ||
   ! ls "$out"/src/mpfr4-*/configure >/dev/null 2>&1; then
  apt-get "$@" update
  (cd "$out/src" && apt-get "$@" source gmp mpfr4)
fi

gmp_source=$(ls -d "$out"/src/gmp-*/ | head -n 1)
mpfr_source=$(ls -d "$out"/src/mpfr4-*/ | head -n 1)
jobs=${JOBS:-4}
# Debian's emscripten finds its JavaScript tools (acorn) there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Debian's GMP comes without its manual, which the build would enter.
if [ ! -e "$gmp_source/doc/Makefile.in" ]; then
  mkdir -p "$gmp_source/doc"
  printf 'all:\ninstall:\ncheck:\nclean:\ndistclean:\n.PHONY: all install check clean distclean\n' \
    >"$gmp_source/doc/Makefile.in"
fi

# No assembly (there is none for wasm); the helpers that the build runs
# itself are compiled for the machine.
mkdir -p "$out/build/gmp" "$out/build/mpfr"
(cd "$out/build/gmp" &&
  emconfigure "$gmp_source/configure" --host=none --prefix="$out" \
    --disable-assembly --enable-cxx --enable-static --disable-shared \
    CC_FOR_BUILD=gcc CFLAGS=-O2 CXXFLAGS="-O2 -fexceptions" &&
  emmake make -j "$jobs" &&
  emmake make install)
(cd "$out/build/mpfr" &&
  emconfigure "$mpfr_source/configure" --host=none --prefix="$out" \
    --enable-static --disable-shared --with-gmp="$out" CFLAGS=-O2 &&
  emmake make -j "$jobs" &&
  emmake make install)
