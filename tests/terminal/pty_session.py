"""Runs the program on a pseudo-terminal, as a user at a terminal would.

Standard input, standard output and standard error of the program are all
the terminal, so the console is one device. Lines are typed one at a time,
each only after the program has written what it had to write and gone quiet
(waiting for input).

Terminal settings: the terminal stays in canonical (line) mode, so the
program receives whole lines as from a user pressing ENTER, but its echo
(ECHO, ECHONL) and its output translation of LF into CR LF (ONLCR) are
switched off before the program starts. The bytes captured are therefore
exactly the bytes the program wrote to standard output and standard error,
in the order they reached the terminal; typed lines do not appear in them.

    session = PtySession(program, workdir)
    menu = session.read_until(b"(3)")
    session.type_line("3")
    rest, status = session.finish()
"""

import errno
import os
import select
import sys
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from program_run import command  # noqa: E402

# How long the output must stay unchanged before the program counts as
# waiting for input.
QUIET_SECONDS = 0.3
TIMEOUT_SECONDS = 10.0


class PtySessionError(AssertionError):
    """The program did not behave as the session expected."""


def _quiet_terminal():
    """In the child, before the program starts: no echo, no LF -> CR LF."""
    attrs = termios.tcgetattr(0)
    attrs[1] &= ~termios.ONLCR
    attrs[3] &= ~(termios.ECHO | termios.ECHONL)
    termios.tcsetattr(0, termios.TCSANOW, attrs)


class PtySession:
    def __init__(self, program, cwd, args=()):
        argv = command(program, args)
        pid, fd = os.forkpty()
        if pid == 0:  # the child: becomes the program
            try:
                _quiet_terminal()
                os.chdir(cwd)
                os.execv(argv[0], argv)
            except OSError as error:
                os.write(2, f"cannot start {argv[0]}: {error}\n".encode())
            os._exit(127)
        self.pid = pid
        self.fd = fd
        self.transcript = b""  # everything received so far
        self._taken = 0  # how much of it read_until has handed out
        self._ended = False

    def _receive(self, wait):
        """Reads what is there within `wait` seconds; False when nothing came."""
        if self._ended:
            return False
        ready, _, _ = select.select([self.fd], [], [], wait)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 4096)
        except OSError as error:
            if error.errno != errno.EIO:
                raise
            data = b""
        if not data:  # the program has closed the terminal: it has ended
            self._ended = True
            return False
        self.transcript += data
        return True

    def read_until(self, text=None, quiet=QUIET_SECONDS, timeout=TIMEOUT_SECONDS):
        """Waits until `text` (bytes) has appeared among the new output, if
        given, and the output has then stayed unchanged for `quiet` seconds;
        returns the output received since the last call."""
        deadline = time.monotonic() + timeout
        while text is not None and text not in self.transcript[self._taken:]:
            if self._ended or time.monotonic() > deadline:
                raise PtySessionError(
                    f"waited for {text!r}; received since the last reply:\n"
                    f"{self.transcript[self._taken:]!r}")
            self._receive(min(0.1, max(0.0, deadline - time.monotonic())))
        while self._receive(quiet):
            if time.monotonic() > deadline:
                raise PtySessionError("the output did not stop")
        new = self.transcript[self._taken:]
        self._taken = len(self.transcript)
        return new

    def send(self, data):
        os.write(self.fd, data)

    def type_line(self, line):
        """Types a line and ENTER."""
        self.send(line.encode("latin-1") + b"\n")

    def type_end_of_input(self):
        """Types the end-of-file character at the start of a line."""
        self.send(bytes([termios.tcgetattr(self.fd)[6][termios.VEOF][0]]))

    def finish(self, timeout=TIMEOUT_SECONDS):
        """Waits for the end of the program; returns the output not yet
        handed out and the exit status."""
        deadline = time.monotonic() + timeout
        while not self._ended:
            if time.monotonic() > deadline:
                os.kill(self.pid, 9)
                os.waitpid(self.pid, 0)
                os.close(self.fd)
                raise PtySessionError(
                    f"the program did not end; last output:\n"
                    f"{self.transcript[self._taken:]!r}")
            self._receive(0.1)
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        rest = self.transcript[self._taken:]
        self._taken = len(self.transcript)
        return rest, os.waitstatus_to_exitcode(status)
