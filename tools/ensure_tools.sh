#!/bin/sh
# Makes sure the tools that a make target needs are installed, so that
# `make test` works on a fresh Debian or Ubuntu machine.
#
#   tools/ensure_tools.sh test|aarch64|i386|windows|fuzz|web
#   tools/ensure_tools.sh web-test FOLDER
#
# For each missing tool it names the Debian package. When the script runs
# as root, or sudo works without a password, it prints the apt-get command
# and runs it; otherwise it prints the command to run and fails. It never
# installs anything that is already there, and does nothing on a machine
# without apt-get beyond saying what is missing.
set -eu

profile=${1:-test}
packages=""
foreign_arch=""
install_options=""

need() {  # need PACKAGE: adds a package to the list to install
  case " $packages " in *" $1 "*) ;; *) packages="$packages $1" ;; esac
}
have_command() { command -v "$1" >/dev/null 2>&1; }
have_header() {
  # Some headers (gmp.h) are in the folder of the machine's architecture.
  for path in /usr/include/"$1" /usr/local/include/"$1" /usr/include/*/"$1"; do
    [ -e "$path" ] && return 0
  done
  return 1
}

# need_target_archives FOLDER ARCH: the archives that a build for another
# architecture links statically (GoogleTest, and MPFR and GMP for
# pavlex-audit), in the
# multiarch folder FOLDER of the Debian architecture ARCH, which a missing
# one makes the script add.
need_target_archives() {
  for library in mpfr gmp gtest; do
    [ -e /usr/lib/"$1"/lib$library.a ] || need lib$library-dev:"$2"
  done
  case "$packages" in *:"$2"*) foreign_arch=$2 ;; esac
}

check_test() {
  have_command python3 || need python3
  have_header gtest/gtest.h || need libgtest-dev
  # The manual pages are checked by rendering them.
  have_command groff || need groff
  # The companion program and its tests are built with GMP and MPFR.
  have_header gmp.h || need libgmp-dev
  have_header mpfr.h || need libmpfr-dev
  # pavlex-audit --plot draws with cairo, its texts in DejaVu Sans, and
  # frames the PNG's density with zlib's CRC.
  have_header cairo/cairo.h || need libcairo2-dev
  have_header zlib.h || need zlib1g-dev
  [ -e /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || need fonts-dejavu-core
}

check_aarch64() {
  # The cross compiler (with the target's static C and C++ libraries) and
  # qemu-user run the target's programs; the scripts of the tests and the
  # manual page's check run on the host.
  have_command aarch64-linux-gnu-g++ || need g++-aarch64-linux-gnu
  have_command qemu-aarch64 || need qemu-user
  have_command python3 || need python3
  have_command groff || need groff
  need_target_archives aarch64-linux-gnu arm64
}

check_i386() {
  # The host's GCC builds for i386 with -m32 through its 32-bit part: the
  # package of its own version, not g++-multilib, which conflicts with the
  # cross compilers (aarch64's among them) and adds only the kernel's
  # headers, which linux-libc-dev:i386 gives as well. Without recommends,
  # which would bring in g++-multilib all the same.
  gcc_major=$(g++ -dumpversion | cut -d. -f1)
  [ -e /usr/lib/gcc/x86_64-linux-gnu/"$gcc_major"/32/libstdc++.a ] ||
    need g++-"$gcc_major"-multilib
  [ -e /usr/include/i386-linux-gnu/asm/errno.h ] ||
    [ -e /usr/include/asm/errno.h ] || need linux-libc-dev:i386
  install_options=" --no-install-recommends"
  have_command python3 || need python3
  have_command groff || need groff
  need_target_archives i386-linux-gnu i386
}

check_windows() {
  # The cross compiler of the posix-threads variant (its C++ library has
  # std::thread, which GoogleTest uses), wine to run the programs, and the
  # sources of GoogleTest, which the build compiles for Windows; the
  # scripts of the tests and the manual page's check run on the host.
  have_command x86_64-w64-mingw32-g++-posix || need g++-mingw-w64-x86-64-posix
  have_command wine || need wine
  [ -x /usr/lib/wine/wine64 ] || need wine64
  [ -e /usr/src/googletest/googletest/CMakeLists.txt ] || need googletest
  # Without recommends, as tested: wine recommends much that a console
  # program under test never uses.
  install_options=" --no-install-recommends"
  have_command python3 || need python3
  have_command groff || need groff
}

check_fuzz() {
  have_command clang++ || have_command clang++-14 || need clang
  # libFuzzer's runtime comes with clang's compiler-rt.
  if ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a \
      >/dev/null 2>&1; then
    need libclang-rt-dev
  fi
}

check_web() {
  # emscripten (with node, which runs its tools, and Debian's clang and
  # binaryen); the wasm GMP and MPFR are built from Debian's source
  # packages, which dpkg-source unpacks, with m4 and the host's compiler
  # for the helpers their builds run.
  have_command emcc || need emscripten
  have_command node || need nodejs
  have_command dpkg-source || need dpkg-dev
  have_command m4 || need m4
  have_command gcc || need gcc
  have_command make || need make
  have_command python3 || need python3
}

check_web_test() {
  check_web
  # GoogleTest's sources, which the build compiles for wasm.
  [ -e /usr/src/googletest/googletest/CMakeLists.txt ] || need googletest
  have_command chromium || need chromium
  have_command npm || need npm
}

# install_puppeteer FOLDER: puppeteer-core as tests/web/package-lock.json
# pins it, into FOLDER/node_modules, once for each version of the lock.
install_puppeteer() {
  mkdir -p "$1"
  if cmp -s tests/web/package-lock.json "$1/package-lock.json" &&
     [ -d "$1/node_modules/puppeteer-core" ]; then
    return 0
  fi
  cp tests/web/package.json tests/web/package-lock.json "$1/"
  echo "running: npm ci in $1"
  (cd "$1" && npm ci --no-audit --no-fund)
}

case "$profile" in
  test) check_test ;;
  web) check_web ;;
  web-test) check_web_test ;;
  aarch64) check_aarch64 ;;
  i386) check_i386 ;;
  windows) check_windows ;;
  fuzz) check_fuzz ;;
  *) echo "usage: $0 test|aarch64|i386|windows|fuzz|web|web-test" >&2
     exit 2 ;;
esac

if [ -z "$packages" ]; then
  [ "$profile" = web-test ] && install_puppeteer "${2:?web-test FOLDER}"
  exit 0
fi

packages=${packages# }
case "$profile" in
  aarch64|i386|windows) target="make test-$profile" ;;
  web-test) target="make test-web" ;;
  *) target="make $profile" ;;
esac
echo "missing for '$target':$(printf ' %s' $packages)"

if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif have_command sudo && sudo -n true 2>/dev/null; then
  sudo="sudo "
else
  sudo=none
fi

commands=""
if [ -n "$foreign_arch" ]; then
  commands="dpkg --add-architecture $foreign_arch && apt-get update && "
elif have_command apt-get; then
  commands="apt-get update && "
fi
commands="${commands}apt-get install -y$install_options $packages"

if ! have_command apt-get || [ "$sudo" = none ]; then
  echo "install them, then run make again:"
  echo "  sudo sh -c '$commands'"
  exit 1
fi

echo "running: ${sudo}sh -c '$commands'"
${sudo}env DEBIAN_FRONTEND=noninteractive sh -c "$commands"
if [ "$profile" = web-test ]; then
  install_puppeteer "${2:?web-test FOLDER}"
fi
