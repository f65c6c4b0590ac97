"""One scripted run of the program at the piped console: the lines typed,
the records the dialog shows for them, the files given and left, and the
end of the run; its case() is what a session case folder holds.

A run is written as the steps of the dialog it goes through. Each step
shows the records of its question, reads the typed line it is given (None:
the input has ended there, and the run stops) and shows what the program
shows for it by the dialog's rules. Steps return the session, so that a run
reads as one chain:

    (Session(files={"data.txt": text}).regression_dialog("data.txt", 8, "2")
     .fit().residual_reply("res.txt").report().return_reply("2"))
"""

from reference import dialog_texts as texts
from reference.arithmetic import Stop
from reference.case_folder import Case
from reference.console import END_MARK, Console, read_text
from reference.list_input import load_rows
from reference.regression import regression
from reference.report import report_records, residual_file
from reference.stops import IO_STATUS, fault_stop, io_stop


class Session:
    """One run: what is typed, what the console shows for it, the files
    given and expected, and how the run ends."""

    def __init__(self, files=None, args=(), options=()):
        self.console = Console()
        self.typed = []
        self.files = dict(files or {})   # name: text, given to the program
        self.args = list(args)
        self.options = list(options)
        self.expected_files = {}         # name: text, left by the program
        self.absent = []
        self.stdout_compared = True
        self.stderr = ""
        self.status = None               # set when the run ends
        self.arguments_taken = 0
        self.count = 0                   # rowCount: kept from one regression to the next
        self.data_name = None            # the data file's name as typed, 40 characters
        self.data_file = None            # the name the data file is opened by
        self.k = None
        self.rows = None
        self.result = None
        self.residual_name = ""          # "" for no residual file

    # ---- The main menu and the help screen.

    def main_menu(self, line):
        """The main menu and a reply: 1 starts a regression (file_name comes
        next), 2 or h shows the help screen (help_wait next), 3 or e ends
        the run; any other reply shows the menu again."""
        self.console.records(texts.menu())
        if self._read(line):
            self.console.records(texts.after_menu_reply())
            reply = read_text(line, 2)
            if reply in ("2 ", "h "):
                self.console.records(texts.help_screen())
            elif reply in ("3 ", "e "):
                self._exit()
        return self

    def help_wait(self, line):
        """The line that ends the help screen; the main menu comes next."""
        if self._read(line):
            self.console.records(texts.after_help_wait())
        return self

    # ---- The regression dialog.

    def file_name(self, line):
        """The title of a regression and the answer naming the data file."""
        self.k = self.data_file = self.rows = self.result = None
        self.residual_name = ""
        self.console.records(texts.name_question())
        if self._read(line):
            self.data_name = read_text(line, 40)
        return self

    def row_count(self, lines, value):
        """One answer to the row-count question: the lines the read takes
        (empty ones are skipped) and the integer it yields, None when the
        answer supplies no value and leaves the count unchanged. A count
        outside 6 ... maxRows is refused and the question comes again."""
        self.console.records(texts.row_question())
        for line in [lines] if isinstance(lines, str) else lines:
            if not self._read(line):
                return self
        if value is not None:
            self.count = value
        if not self.accepts_row_count():
            self.console.records(texts.row_refusal())
        return self

    def accepts_row_count(self):
        return texts.MIN_ROWS <= self.count <= texts.MAX_ROWS

    def row_count_stops(self, line, code):
        """An answer to the row-count question that the read refuses."""
        self.console.records(texts.row_question())
        if self._read(line):
            self.stop(io_stop(code, "READ", "CON"), IO_STATUS)
        return self

    def k_reply(self, line):
        """A reply to the k question: 2, 3 or 4 is accepted and the data
        file is opened next; any other reply is refused and the question
        comes again."""
        self.console.records(texts.k_question())
        if self._read(line):
            reply = read_text(line, 2)
            if reply in ("2 ", "3 ", "4 "):
                self.k = int(reply)
                self.data_file = self._name_to_open()
            else:
                self.console.records(texts.not_correct())
        return self

    def regression_dialog(self, data_name, rows, k_line):
        """Menu choice 1 and the three questions, each answered at once and
        accepted: the data file is opened next."""
        self.main_menu("1").file_name(data_name).row_count(str(rows), rows)
        assert self.accepts_row_count()
        self.k_reply(k_line)
        assert self.k is not None
        return self

    def _name_to_open(self):
        """The data file's name without the blanks around it; for a blank
        name the next command-line argument not yet taken, or None when
        none is left (the open then asks for the name)."""
        name = self.data_name.strip(" ")
        if not name and self.arguments_taken < len(self.args):
            name = self.args[self.arguments_taken]
            self.arguments_taken += 1
        return name or None

    def asked_for_name(self, answers):
        """The open found a blank name and no argument left: its question,
        then again after every blank answer; the first answer that is not
        blank names the file."""
        assert self.data_file is None
        self.console.end_line()
        self.console.write(texts.MISSING_NAME_QUESTION)
        for number, answer in enumerate(answers, 1):
            if not self._read(answer):
                break
            if answer.strip(" "):
                assert number == len(answers), "nothing is read after the name"
                self.data_file = answer.strip(" ")
                break
            self.console.write(texts.MISSING_NAME_QUESTION)
        return self

    def open_stops(self, code):
        """The system refuses the open of the data file."""
        return self.stop(io_stop(code, "OPEN", self.data_file), IO_STATUS)

    def read_stops(self, code):
        """The read of a data row fails: a value that is no number, a file
        that is not readable or that ends before the last row."""
        return self.stop(io_stop(code, "READ", self.data_file), IO_STATUS)

    def fit(self):
        """The rows are read from the data file given and the regression is
        computed by the reference: nothing is shown, unless it stops."""
        self.rows = load_rows(self.files[self.data_file], self.k, self.count)
        messages = []
        try:
            self.result = regression(self.rows, self.k, messages)
        except Stop as stop:
            self.stop(*fault_stop(stop))
        assert not messages, "the zero-determinant message is not modelled here"
        return self

    # ---- After the regression.

    def residual_reply(self, line, refused=False):
        """A reply to the residual-file question; an empty one is no file.
        A name that reaches the data file is refused, with the question
        again. The case says which names are refused: only a name equal to
        the data file's as typed is refused by its text alone."""
        self.console.records(texts.residual_question())
        if self._read(line):
            name = read_text(line, 40)
            if not name.strip(" "):
                # No file, even when the data file's name was blank too.
                assert not refused, line
            elif name == self.data_name:
                assert refused, line
            if refused:
                self.console.records(texts.same_file_refusal())
            else:
                self.residual_name = name.strip(" ")
        return self

    def residual_file_stops(self, code, statement):
        """The residual file cannot be opened, written or closed."""
        return self.stop(io_stop(code, statement, self.residual_name), IO_STATUS)

    def report(self):
        """The residual file is written, when one was named; then the
        report is shown."""
        if self.residual_name:
            self.expect_file(self.residual_name,
                             residual_file(self.rows, self.k, self.result))
        self.console.records(report_records(self.k, self.count, self.result))
        return self

    def return_reply(self, line):
        """A reply to the return prompt: 1 goes back to the main menu, 2 or
        e ends the run; any other reply is refused and the prompt comes
        again."""
        self.console.records(texts.return_question())
        if self._read(line):
            reply = read_text(line, 2)
            if reply in ("2 ", "e "):
                self._exit()
            elif reply != "1 ":
                self.console.records(texts.not_correct())
        return self

    # ---- The end of the run.

    def stop(self, message, status):
        """The run ends: by the error stop with this message, or normally
        (no message, status 0)."""
        assert self.status is None, "the run has ended"
        self.stderr = message
        self.status = status
        self.console.end_of_run()
        return self

    def end_of_console_input(self):
        return self.stop(io_stop(6501, "READ", "CON"), IO_STATUS)

    def console_write_fails(self):
        """Standard output goes to a full device: the first console write
        fails, so the run stops at once, whatever was typed, and no file
        is written."""
        self.options.append("stdout=/dev/full")
        self.stdout_compared = False
        self.expected_files = {}
        self.stderr = io_stop(6422, "WRITE", "CON")
        self.status = IO_STATUS
        return self

    def expect_file(self, name, text):
        """A file the run leaves with this content."""
        self.expected_files[name] = text
        return self

    def expect_absent(self, path):
        """A path the run leaves without a file."""
        self.absent.append(path)
        return self

    def case(self):
        assert self.status is not None, "the run has not ended"
        return Case(typed=self.typed,
                    stdout=self.console.output() if self.stdout_compared else None,
                    stderr=self.stderr, status=self.status, args=self.args,
                    options=self.options, files=self.files,
                    expected_files=self.expected_files, absent=self.absent)

    def _exit(self):
        self.console.records(texts.exit_sequence())
        self.stop("", 0)

    def _read(self, line):
        """A console read of the typed line. None, or a line whose last
        character is the end mark: the input has ended and the run stops.
        True when a line was read."""
        assert self.status is None, "the run has ended"
        self.console.read()
        if line is not None:
            self.typed.append(line)
        if line is None or line.endswith(END_MARK):
            self.end_of_console_input()
            return False
        return True
