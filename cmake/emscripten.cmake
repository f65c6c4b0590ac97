# The web build: the programs and the unit tests compiled to WebAssembly
# by emscripten (Debian: emscripten), its programs run by node.
#
#   cmake -S web -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
#     -DPAVLEX_WASM_PREFIX=FOLDER
#
# FOLDER holds GMP and MPFR built for wasm (tools/build_wasm_gmp_mpfr.sh),
# which pavlex-audit links; the program itself needs neither.
find_program(PAVLEX_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND ${PAVLEX_EM_CONFIG} EMSCRIPTEN_ROOT
  OUTPUT_VARIABLE PAVLEX_EMSCRIPTEN_ROOT OUTPUT_STRIP_TRAILING_WHITESPACE)
include(${PAVLEX_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# Debian's emscripten runs its JavaScript tools (acorn) with node, which
# finds them only through NODE_PATH: set for the configuration here and
# for every compile and link of the build by the launchers.
set(PAVLEX_NODE_PATH /usr/share/nodejs CACHE PATH "Where node finds acorn")
set(ENV{NODE_PATH} ${PAVLEX_NODE_PATH})
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=${PAVLEX_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=${PAVLEX_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${PAVLEX_NODE_PATH})

# C++ exceptions are on only when asked for; the orderly stop is one.
# (The exceptions of JavaScript, not wasm's own, which the suspension of
# the console read does not support.)
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

if(PAVLEX_WASM_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${PAVLEX_WASM_PREFIX})
endif()
