# Build for 32-bit x86 Linux with the host's GCC and -m32, on a Debian
# x86-64 host, whose kernel runs the programs natively. Needs (after
# dpkg --add-architecture i386) the compiler's 32-bit part,
# g++-N-multilib for the host's GCC N, and
#   linux-libc-dev:i386 libgtest-dev:i386, and for pavlex-audit
#   libmpfr-dev:i386 libgmp-dev:i386
# `make test-i386` installs them, then configures with this file (once with
# Extended the x87 long double, once the software type without a 128-bit
# integer),
# builds and runs every test:
#   cmake -S . -B build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)

# float and double in SSE registers, so that they carry no excess
# precision of the x87 unit, whose registers hold 64-bit significands; long
# double, and so Extended, stays the x87 type.
set(pavlex_i386_flags "-m32 -msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "${pavlex_i386_flags}")
set(CMAKE_CXX_FLAGS_INIT "${pavlex_i386_flags}")
# GMP's i386 archive is not position-independent code (its assembly
# needs relocations in the text), so the programs that link it are not
# position-independent executables either.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -no-pie")

# The i386 packages install beside the host's (multiarch): libraries in
# /usr/lib/i386-linux-gnu, headers in /usr/include. Under the root /usr
# the searches find exactly those, and never the host's libraries.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
