#!/usr/bin/env python3
"""The closing list of skipped tests of run_ctest.py, on the output of a
ctest run and its LastTest.log in the forms ctest writes them."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_ctest import skip_summary  # noqa: E402

CTEST_OUTPUT = """\
 1/5 Test  #1: FileUnitTest.ReadOnly ........   Passed    0.01 sec
 2/5 Test  #2: man-page .....................***Skipped   0.02 sec
 3/5 Test  #3: session/nofile ...............***Skipped   0.10 sec
 4/5 Test  #4: edges/test_full_disk .........   Passed    0.40 sec
 5/5 Test  #5: session/menu-exit ............***Failed    0.02 sec

80% tests passed, 1 tests failed out of 5

The following tests did not run:
\t  1 - FileUnitTest.ReadOnly (Skipped)
\t  2 - man-page (Skipped)
\t  3 - session/nofile (Skipped)

The following tests FAILED:
\t  5 - session/menu-exit (Failed)
"""


def block(number, name, output):
    return (f"{number}/5 Testing: {name}\n{number}/5 Test: {name}\n"
            f'Command: "/usr/bin/true"\nDirectory: /tmp\n"{name}" start time: x\n'
            f"Output:\n{'-' * 58}\n{output}<end of output>\nTest time =   0.01 sec\n"
            f"{'-' * 58}\nTest Passed.\n\"{name}\" end time: x\n{'-' * 58}\n\n")


LAST_TEST_LOG = "Start testing: x\n" + "".join([
    block(1, "FileUnitTest.ReadOnly",
          "[ RUN      ] FileUnitTest.ReadOnly\n"
          "/src/textio/file_unit_test.cc:536: Skipped\n"
          "running as root: a file without write permission is\n"
          "still opened for writing\n"
          "[  SKIPPED ] FileUnitTest.ReadOnly (1 ms)\n"),
    block(2, "man-page", "skipped: neither groff nor man is installed\n"),
    block(3, "session/nofile",
          "skip nofile: a limit of open files under the sanitizers\n"),
    block(4, "edges/test_full_disk",
          "ok   stdout_on_full_disk\n"
          "skip residual_on_full_disk: not running as root\n"),
    # A failure's output that speaks of skipping names no skipped test.
    block(5, "session/menu-exit", "FAIL menu-exit\nskipped lines: 3\n"),
])


class SkipSummaryTest(unittest.TestCase):
    def test_every_skipped_test_and_case_with_its_reason(self):
        self.assertEqual(skip_summary(CTEST_OUTPUT, LAST_TEST_LOG), [
            "Skipped (4), with the reason:",
            "  FileUnitTest.ReadOnly: running as root: a file without write "
            "permission is still opened for writing",
            "  man-page: neither groff nor man is installed",
            "  session/nofile: a limit of open files under the sanitizers",
            "  edges/test_full_disk, case residual_on_full_disk: not running as root",
        ])

    def test_a_run_without_skips_says_so(self):
        passed = CTEST_OUTPUT.split("The following tests did not run:")[0]
        self.assertEqual(skip_summary(passed, block(1, "man-page", "renders\n")),
                         ["No test was skipped."])

    def test_a_skip_without_a_log_still_names_the_test(self):
        self.assertEqual(skip_summary(CTEST_OUTPUT, "")[1:3], [
            "  FileUnitTest.ReadOnly: no reason given",
            "  man-page: no reason given"])


if __name__ == "__main__":
    unittest.main()
