// The in-memory platform under its former path, for the tests that still
// include it from there; new code includes tests/support/memory_platform.h.
#ifndef PAVLEX_TESTS_SUPPORT_COMPAT_TEXTIO_MEMORY_PLATFORM_H_
#define PAVLEX_TESTS_SUPPORT_COMPAT_TEXTIO_MEMORY_PLATFORM_H_

#include "tests/support/memory_platform.h"

#endif  // PAVLEX_TESTS_SUPPORT_COMPAT_TEXTIO_MEMORY_PLATFORM_H_
