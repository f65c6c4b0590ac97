# The wine prefix in which the programs of a Windows build run for the tests
# (PAVLEX_WINE_PREFIX, set by cmake/x86_64-w64-mingw32.cmake): made once,
# when the build is configured, so that no test waits for it, makes it
# beside another, or finds wine's words about making it on standard error.
if(NOT EXISTS ${PAVLEX_WINE_PREFIX}/system.reg)
  message(STATUS "Making the wine prefix of the tests in ${PAVLEX_WINE_PREFIX}")
  # Without the runtimes that a new prefix offers to download: the tests
  # need neither, and there is no network to fetch them from.
  execute_process(
    COMMAND env WINEDLLOVERRIDES=mscoree,mshtml= ${CMAKE_CROSSCOMPILING_EMULATOR}
            wineboot --init
    RESULT_VARIABLE wine_prefix_status OUTPUT_QUIET ERROR_QUIET)
  # wineboot returns before the prefix is written out.
  execute_process(COMMAND env WINEPREFIX=${PAVLEX_WINE_PREFIX} wineserver -w)
  if(NOT wine_prefix_status EQUAL 0 OR NOT EXISTS ${PAVLEX_WINE_PREFIX}/system.reg)
    message(FATAL_ERROR "the wine prefix ${PAVLEX_WINE_PREFIX} could not be "
                        "made (Debian: apt-get install wine wine64)")
  endif()
endif()
