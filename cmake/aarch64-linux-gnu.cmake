# Cross build for 64-bit ARM Linux on a Debian x86-64 host, the tests run
# under qemu-user. Needs (after dpkg --add-architecture arm64):
#   g++-aarch64-linux-gnu qemu-user libgtest-dev:arm64, and for
#   pavlex-audit libmpfr-dev:arm64 libgmp-dev:arm64
# `make test-aarch64` installs them, then configures with this file,
# builds and runs every test:
#   cmake -S . -B build-aarch64 \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The arm64 packages install beside the host's (multiarch): libraries in
# /usr/lib/aarch64-linux-gnu, headers in /usr/include. Under the root /usr
# the searches find exactly those, and never the host's libraries.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs the target's programs through qemu with the cross toolchain's
# dynamic loader, C library and C++ library (its /lib is
# /usr/aarch64-linux-gnu/lib). LD_LIBRARY_PATH puts that /lib first: the
# loader's own search would find the C library of the arm64 packages in
# /lib/aarch64-linux-gnu, a different build that does not work with this
# loader (a new thread never starts). The program itself is linked
# statically; pavlex-audit takes MPFR and GMP as archives.
set(CMAKE_CROSSCOMPILING_EMULATOR
    qemu-aarch64 -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=/lib)
