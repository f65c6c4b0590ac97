"""The console: the records the program writes to it, a typed line taken
into a text, and the bytes the screen receives.

The first character of every record is its carriage control and is never
shown; the program's records all begin with a blank, which writes CR LF
first when the line of the record before is still open. Where the console
is piped (standard input and output not both terminals), reading and
writing are apart: a read writes nothing, so every record but the first of
the run starts with CR LF. At a terminal (one device) a read ends an open
line before it waits, and the record after it starts on the new line. The
run ends with CR LF when a line is open, after an error stop too.
"""

CRLF = "\r\n"
END_MARK = "\x1a"  # at the end of a typed line: the end of the input


def list_record(text):
    """A list-directed record of a text: one blank, then the text."""
    assert len(text) <= 79, text
    return " " + text


def blank_lines(count):
    return [list_record(" ")] * count


def read_text(line, length):
    """What a typed line gives a text of that length: the line without the
    CR before its line end, cut, blank padded."""
    if line.endswith("\r"):
        line = line[:-1]
    return line[:length].ljust(length)


class Console:
    """What standard output receives, piped or at a terminal."""

    def __init__(self, terminal=False):
        self.terminal = terminal
        self.line_open = False
        self.written = []
        self.taken = 0

    def record(self, record):
        if self.line_open:
            self.written.append(CRLF)
        self.written.append(record[1:])
        self.line_open = True

    def records(self, records):
        for record in records:
            self.record(record)

    def write(self, text):
        """Text written as it stands, with no carriage control; the line
        stays open after it."""
        self.written.append(text)
        self.line_open = True

    def end_line(self):
        if self.line_open:
            self.written.append(CRLF)
        self.line_open = False

    def read(self):
        """A console read: at a terminal it ends the open line first."""
        if self.terminal:
            self.end_line()

    def end_of_run(self):
        """The end of the run, normal or by an error stop."""
        self.end_line()

    def output(self):
        """Everything written so far."""
        return "".join(self.written)

    def take(self):
        """What was written since the last take, as bytes: the piece of a
        terminal session between two replies."""
        piece = "".join(self.written[self.taken:])
        self.taken = len(self.written)
        return piece.encode("latin-1")
