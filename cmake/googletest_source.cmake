# GoogleTest compiled by the build's own compiler from its sources, for a
# cross build whose target has no GoogleTest installed (Windows):
# PAVLEX_GOOGLETEST_SOURCE names the folder of the sources (Debian's
# googletest package installs them in /usr/src/googletest). Defines the
# targets that find_package(GTest) would, and GTest_FOUND.
if(EXISTS ${PAVLEX_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  add_subdirectory(${PAVLEX_GOOGLETEST_SOURCE}/googletest
                   ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
  set(GTest_FOUND TRUE)
else()
  set(GTest_FOUND FALSE)
endif()
