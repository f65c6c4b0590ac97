"""Starting a program of the build from a test: the one place that makes
its command line, holds it to a time limit and captures what it writes.
Every script that runs the program starts it from here: run_session.py,
the edge tests (edges/edge_run.py), the across-builds sessions, the
terminal tests (terminal/pty_session.py, which take only its command line,
as a terminal is no pipe), the differential check, the check of the stop
table and the audit's check against the program.

PROGRAM, as ctest hands it to a script, is the program itself or, in a
cross build, the script NAME-emulated in the build, which starts it under
CMAKE_CROSSCOMPILING_EMULATOR (pavlex_runnable in CMakeLists.txt). Both are
started alike, by command().

    result = run(program, work, b"3\\n", args=["data.txt"])
    result.stdout, result.stderr, result.status   # unpacks as a tuple too

    process = start(program, work)   # a Popen, all three streams pipes
    ...                              # (read the first output, say)
    result = finish(process, b"3\\n")

A program that has not ended `timeout` seconds after run() or finish()
began (TIMEOUT_SECONDS unless given) is killed, and they raise Timeout.
"""

import os
import subprocess
from collections import namedtuple

TIMEOUT_SECONDS = 30

Result = namedtuple("Result", "stdout stderr status")
Result.__doc__ = """What a run gave: standard output and standard error
(bytes; None for a stream that was not captured) and the exit status
(negative: the number of the signal that ended the program)."""


class Timeout(Exception):
    """The program did not end within its time limit; it has been killed."""

    def __init__(self, seconds):
        super().__init__(f"the program did not end within {seconds:g} s")
        self.seconds = seconds


def command(program, args=()):
    """The command line that starts the program with these arguments. A
    path is made absolute, as the program runs in a folder of the test's;
    a bare name (bash) is looked up on the PATH as usual."""
    if os.sep in program:
        program = os.path.abspath(program)
    return [program, *args]


def start(program, cwd, args=(), **popen):
    """Starts the program in the folder cwd. Its standard input, output and
    error are pipes unless popen (the arguments of subprocess.Popen) says
    otherwise."""
    for stream in ("stdin", "stdout", "stderr"):
        popen.setdefault(stream, subprocess.PIPE)
    return subprocess.Popen(command(program, args), cwd=cwd, **popen)


def finish(process, input=None, timeout=TIMEOUT_SECONDS):
    """Writes `input` to the program's standard input (a pipe) and closes
    it, waits for the end and returns the Result."""
    try:
        stdout, stderr = process.communicate(input, timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        raise Timeout(timeout) from None
    return Result(stdout, stderr, process.returncode)


def run(program, cwd, input=b"", args=(), timeout=TIMEOUT_SECONDS, **popen):
    """Runs the program in the folder cwd to its end. Standard input is
    `input` through a pipe unless popen gives stdin; standard output and
    error are captured unless popen gives them."""
    if "stdin" in popen:
        input = None
    with start(program, cwd, args, **popen) as process:
        return finish(process, input, timeout)
