"""What the edge tests share: the program run with a time limit (a run that
does not end within it counts as a hang, never blocks the tests), the lines
typed for one regression, the stop messages (from the tests' reference),
the data sets, a writer and a reader for FIFOs, and the loop that runs a
script's tests.

Every test gets a fresh working directory and raises Failure (or Skip,
with its reason) when the program does not behave.
"""

import os
import random
import sys
import tempfile
import threading
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.normpath(os.path.join(HERE, "..", "..", "examples"))
sys.path.insert(0, os.path.dirname(HERE))
import program_run  # noqa: E402
from reference.stops import io_stop  # noqa: E402

# Longest run allowed; the longest sound run here takes well under a second.
TIMEOUT_SECONDS = 20
# The status of a script whose every test was skipped (ctest's skip code).
SKIPPED = 77


class Failure(AssertionError):
    pass


class Skip(Exception):
    pass


def expect(what, expected, actual):
    if expected != actual:
        if isinstance(expected, bytes) and len(expected) > 300:
            where = next((i for i, (a, b) in enumerate(zip(expected, actual))
                          if a != b), min(len(expected), len(actual)))
            raise Failure(f"{what}: {len(expected)} bytes expected, "
                          f"{len(actual)} got, first difference at byte "
                          f"{where}: expected {expected[where:where + 40]!r}, "
                          f"actual {actual[where:where + 40]!r}")
        raise Failure(f"{what}:\n  expected {expected!r}\n  actual   {actual!r}")


def typed(data, rows, k=2, residual="", then="2"):
    """The lines of one regression: the data file's name, the row count, k,
    the residual file's name (empty: none), the reply at the return prompt."""
    return f"1\n{data}\n{rows}\n{k}\n{residual}\n{then}\n".encode("latin-1")


def stop(code, statement, unit):
    """The message of an input/output stop, as bytes."""
    return io_stop(code, statement, unit).encode("latin-1")


def run(program, work, lines=b"", args=(), timeout=TIMEOUT_SECONDS, **popen):
    """Runs the program in work; (stdout, stderr, status). Standard input is
    `lines` through a pipe, unless popen says otherwise."""
    lines = popen.pop("input", lines)
    try:
        return program_run.run(program, work, lines, args, timeout, **popen)
    except program_run.Timeout as timeout:
        raise Failure(str(timeout)) from None


# Begins the program for a test that talks to it while it runs; finish()
# below ends the run.
start = program_run.start


def finish(process, lines=None):
    """finish() of program_run, a hang a Failure."""
    try:
        return program_run.finish(process, lines, TIMEOUT_SECONDS)
    except program_run.Timeout as timeout:
        raise Failure(str(timeout)) from None


def example(name):
    with open(os.path.join(EXAMPLES, name), "rb") as f:
        return f.read()


def random_rows(count, k, seed):
    """A data file of `count` rows of k + 1 values, far from any exact fit."""
    draw = random.Random(seed)
    lines = []
    for _ in range(count):
        x = [draw.uniform(0, 10) for _ in range(k)]
        y = 1.5 + sum((j + 1) * v for j, v in enumerate(x)) + draw.gauss(0, 1)
        values = [x[0], y] + x[1:]
        lines.append(" ".join(f"{v:.4f}" for v in values))
    return ("\n".join(lines) + "\n").encode("ascii")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def plain_run(program, work, data, dialog, residual=None):
    """The program on `data` as a plain file named "data" in a folder of
    its own: (stdout, stderr, status, residual file or None). A FIFO of the
    same name elsewhere gives the same unit names in its messages."""
    folder = os.path.join(work, "plain")
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "data"), data)
    stdout, stderr, status = run(program, folder, dialog)
    made = None
    if residual is not None and os.path.exists(os.path.join(folder, residual)):
        made = read(os.path.join(folder, residual))
    return stdout, stderr, status, made


class FifoWriter:
    """Writes pieces into a FIFO from a thread, as another process would:
    it waits at the open for a reader, stops quietly when the reader leaves
    (EPIPE) and closes the FIFO after the last piece."""

    def __init__(self, path, pieces, pause=None):
        self.path = path
        self.pieces = pieces
        self.pause = pause  # called between pieces, e.g. a short sleep
        self.reader_left = False
        self.thread = threading.Thread(target=self._write, daemon=True)

    def start(self):
        self.thread.start()
        return self

    def _write(self):
        fd = os.open(self.path, os.O_WRONLY)
        try:
            for piece in self.pieces:
                _write_all(fd, piece)
                if self.pause:
                    self.pause()
        except BrokenPipeError:
            self.reader_left = True
        finally:
            os.close(fd)

    def finish(self):
        """Waits for the writer; one still waiting for a reader at its open
        (the program never opened the FIFO) is let go."""
        self.thread.join(TIMEOUT_SECONDS)
        if self.thread.is_alive():
            # A reader that comes and goes: the writer's open returns, and
            # its first write finds the reader gone.
            os.close(os.open(self.path, os.O_RDONLY | os.O_NONBLOCK))
            self.thread.join(TIMEOUT_SECONDS)


class FifoReader:
    """Reads a FIFO from a thread: all of it, or `limit` bytes before it
    leaves; it comes to the FIFO `delay` seconds after its start."""

    def __init__(self, path, limit=None, delay=0):
        self.path = path
        self.limit = limit
        self.delay = delay
        self.received = b""
        self.thread = threading.Thread(target=self._read, daemon=True)

    def start(self):
        self.thread.start()
        return self

    def _read(self):
        time.sleep(self.delay)
        fd = os.open(self.path, os.O_RDONLY)
        try:
            while self.limit is None or len(self.received) < self.limit:
                want = 65536 if self.limit is None else self.limit - len(self.received)
                piece = os.read(fd, want)
                if not piece:
                    break
                self.received += piece
        finally:
            os.close(fd)

    def finish(self):
        """The bytes received; a reader still waiting at its open (the
        program never opened the FIFO) is let go."""
        self.thread.join(TIMEOUT_SECONDS)
        if self.thread.is_alive():
            os.close(os.open(self.path, os.O_WRONLY | os.O_NONBLOCK))
            self.thread.join(TIMEOUT_SECONDS)
        return self.received


def _write_all(fd, data):
    view = memoryview(data)
    while view:
        view = view[os.write(fd, view):]


def main(tests, argv, doc):
    if len(argv) != 1:
        print(doc, file=sys.stderr)
        return 2
    program = os.path.abspath(argv[0])
    failed = skipped = 0
    for test in tests:
        with tempfile.TemporaryDirectory(prefix="pavlex-edge-") as work:
            try:
                test(program, work)
                print(f"ok   {test.__name__}")
            except Skip as reason:
                skipped += 1
                print(f"skip {test.__name__}: {reason}")
            except Failure as failure:
                failed += 1
                print(f"FAIL {test.__name__}: {failure}")
            except Exception:  # a broken test is a failure too
                failed += 1
                print(f"FAIL {test.__name__}: the test itself broke")
                traceback.print_exc(file=sys.stdout)
    if failed:
        return 1
    return SKIPPED if skipped == len(tests) else 0
