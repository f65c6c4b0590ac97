#!/usr/bin/env python3
"""Runs ctest in a build folder and ends with the tests that were skipped.

    python3 tests/run_ctest.py BUILD_DIR [CTEST_ARGUMENT...]

ctest's own output passes through unchanged; ctest names a skipped test
but not why it was skipped, which only its output tells (ctest -V). So
after ctest ends, this names every skipped test with its reason on the
last lines: the tests ctest lists as skipped, and the cases that a
script skipped while its other cases ran ("skip NAME: reason"). The exit
status is ctest's.
"""

import os
import re
import subprocess
import sys

DID_NOT_RUN = "The following tests did not run:"
# "\t 87 - PosixFileUnitTest.ReadOnlyFileOnWrite (Skipped)" in the list of
# the tests that did not run.
SKIPPED_LINE = re.compile(r"^\s*\d+ - (.+) \(Skipped\)\s*$")
# One test's block in Testing/Temporary/LastTest.log.
LOG_BLOCK = re.compile(
    r"^\d+/\d+ Test: (?P<name>.+?)\n.*?^Output:\n-+\n(?P<output>.*?)^<end of output>$",
    re.MULTILINE | re.DOTALL)
# How the case scripts (run_session.py, edges/edge_run.py) report a
# skipped case, and how the shell scripts report their own skip.
SCRIPT_SKIP = re.compile(r"^skip (?P<case>\S+): (?P<reason>.+)$")
SHELL_SKIP = re.compile(r"^skipped: (?P<reason>.+)$")
# GoogleTest: "file.cc:536: Skipped", the message, "[  SKIPPED ] Name".
GTEST_SKIP_START = re.compile(r": Skipped$")
GTEST_SKIP_END = "[  SKIPPED ]"


def skipped_tests(ctest_output):
    """The names of the tests that ctest reports as skipped, in its order."""
    names = []
    listing = False
    for line in ctest_output.splitlines():
        if line.startswith(DID_NOT_RUN):
            listing = True
            continue
        if not line.startswith(("\t", " ")):
            listing = False
        skipped = SKIPPED_LINE.match(line) if listing else None
        if skipped:
            names.append(skipped.group(1))
    return names


def test_outputs(last_test_log):
    """{test name: its output} from ctest's LastTest.log."""
    return {m.group("name"): m.group("output")
            for m in LOG_BLOCK.finditer(last_test_log)}


def skip_reason(name, output):
    """Why the skipped test `name` was skipped, from its output, in one line;
    a case named as the test itself is not named again."""
    lines = [line.strip() for line in output.splitlines()]
    for start, line in enumerate(lines):
        if GTEST_SKIP_START.search(line):
            message = []
            for text in lines[start + 1:]:
                if text.startswith(GTEST_SKIP_END):
                    break
                if text:
                    message.append(text)
            return " ".join(message) or "no reason given"
    reasons = []
    for line in lines:
        script = SCRIPT_SKIP.match(line)
        shell = SHELL_SKIP.match(line)
        if script and script.group("case") == name.rsplit("/", 1)[-1]:
            reasons.append(script.group("reason"))
        elif script:
            reasons.append(f"{script.group('case')}: {script.group('reason')}")
        elif shell:
            reasons.append(shell.group("reason"))
    if reasons:
        return "; ".join(reasons)
    last = [line for line in lines if line]
    return last[-1] if last else "no reason given"


def skipped_cases(output):
    """[(case, reason)] a test that passed skipped among its cases."""
    return [(m.group("case"), m.group("reason"))
            for m in map(SCRIPT_SKIP.match, output.splitlines()) if m]


def skip_summary(ctest_output, last_test_log):
    """The closing lines: every skipped test and case with its reason."""
    outputs = test_outputs(last_test_log)
    skipped = skipped_tests(ctest_output)
    lines = [f"  {name}: {skip_reason(name, outputs.get(name, ''))}"
             for name in skipped]
    for name in sorted(set(outputs) - set(skipped)):
        lines += [f"  {name}, case {case}: {reason}"
                  for case, reason in skipped_cases(outputs[name])]
    if not lines:
        return ["No test was skipped."]
    return [f"Skipped ({len(lines)}), with the reason:"] + lines


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    build, arguments = argv[0], argv[1:]
    ctest = subprocess.Popen(["ctest"] + arguments, cwd=build, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, bufsize=1)
    seen = []
    for line in ctest.stdout:
        sys.stdout.write(line)
        sys.stdout.flush()
        seen.append(line)
    status = ctest.wait()
    try:
        with open(os.path.join(build, "Testing", "Temporary", "LastTest.log"),
                  encoding="utf-8", errors="replace") as log:
            last_test_log = log.read()
    except OSError:
        last_test_log = ""
    print()
    print("\n".join(skip_summary("".join(seen), last_test_log)))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
