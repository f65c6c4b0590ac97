# Cross build for 64-bit Windows with mingw-w64 on a Debian host, the tests
# run under wine. Needs:
#   g++-mingw-w64-x86-64-posix wine wine64 googletest
# `make test-windows` installs them, then configures with this file, builds
# and runs every test that does not need a POSIX system:
#   cmake -S . -B build-windows \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix-threads variant: its C++ library has std::thread, which
# GoogleTest uses.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# There is no GoogleTest built for Windows: the build compiles it from the
# sources that Debian's googletest package installs.
set(PAVLEX_GOOGLETEST_SOURCE /usr/src/googletest)

# ctest runs the target's programs under wine, in a wine prefix of the
# build's own (made when the tests are configured, cmake/wine_prefix.cmake)
# and without wine's diagnostics on standard error. The names of files and
# arguments pass between the host and wine in UTF-8.
set(PAVLEX_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEPREFIX=${PAVLEX_WINE_PREFIX} WINEDEBUG=-all LC_ALL=C.UTF-8 wine)
