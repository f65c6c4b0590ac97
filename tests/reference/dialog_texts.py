"""The records of the dialog: the main menu, the help screen, the exit, the
questions of a regression with their refusals, and the residual-file and
return prompts. Prompts and titles start with six blanks, messages at the
left margin."""

from reference.console import CRLF, blank_lines, list_record
from reference.fields import integer

MAX_ROWS = 9000
MIN_ROWS = 6


def choice_line(words, marker):
    """Six blanks, the words, blanks up to column 48, the marker in 49-51."""
    line = "      " + words
    line += " " * (48 - len(line)) + marker
    assert len(line) == 51, line
    return line


def menu():
    title = "  PAVLEX options:"
    assert len(title) == 17
    regression = choice_line("multiple linear regression", "(1)")
    help_ = choice_line("some info and help", "(2)")
    exit_ = choice_line("exit", "(3)")
    # The blanks after the words, as the choice lines are described.
    assert regression.endswith("regression" + " " * 16 + "(1)")
    assert help_.endswith("help" + " " * 24 + "(2)")
    assert exit_.endswith("exit" + " " * 38 + "(3)")
    return (blank_lines(22)
            + [list_record(title)] + blank_lines(1)
            + [list_record(regression)] + blank_lines(1)
            + [list_record(help_), list_record(exit_)])


def after_menu_reply():
    return blank_lines(10)


def help_screen():
    rule = "-" * 51
    program = " Program for performing multiple linear regression "
    supplement = " " * 15 + "Supplement to: PAVSUM" + " " * 15
    limits = " file size is limited to five columns and " + integer(5, MAX_ROWS) + " rows"
    body = ["the dependent variable must always be in the second",
            "column; the independent variables (2, 3, or 4) must",
            "be in the first and third column, and optionally in",
            "the fourth and fifth column"]
    only_one = "if there is only 1 independent variable, use PAVSUM"
    press = " " * 24 + "press ENTER to continue ..."
    assert len(program) == 51 and len(supplement) == 51 and len(press) == 51
    assert len(" file size is limited to five columns and ") == 42
    assert len(limits) == 52 and limits[1:].startswith("file")
    assert [len(line) for line in body] == [51, 51, 51, 27]
    assert len(only_one) == 51
    return (blank_lines(13)
            + [list_record(rule), list_record("PAVLEX  1.0")] + blank_lines(1)
            + [list_record(program)] + blank_lines(1)
            + [list_record(supplement), list_record(rule)]
            + [limits]  # the formatted record (A,I5,A)
            + blank_lines(1) + [list_record(line) for line in body]
            + blank_lines(1) + [list_record(only_one), list_record(rule)]
            + blank_lines(1) + [list_record(press)])


def after_help_wait():
    return blank_lines(1)


def exit_sequence():
    return blank_lines(18) + [list_record("PAVLEX collapsed to DOS")] + blank_lines(6)


# ---- The regression dialog.

def name_question():
    """The title of a regression and the question for the data file."""
    title = "      **** multiple linear regression ****"
    question = "      name of datafile"
    assert len(title) == 42 and len(question) == 22
    return [list_record(title)] + blank_lines(3) + [list_record(question)]


def row_question():
    text = "      number of rows"
    assert len(text) == 20
    return blank_lines(1) + [list_record(text)]


def row_refusal():
    text = " n should be 6,7,...,"
    assert len(text) == 21
    return blank_lines(1) + [text + integer(4, MAX_ROWS)]  # the formatted record (A,I4)


def k_question():
    text = "      two (2), three (3), or four (4) independent variables"
    assert len(text) == 59
    return blank_lines(1) + [list_record(text)]


def not_correct():
    return blank_lines(1) + [list_record("input not correct")]


# The open's question for a blank data file name when no argument is left,
# written to standard output as it stands.
MISSING_NAME_QUESTION = ("File name missing or blank - please enter file name"
                         + CRLF + "UNIT 13? ")


# ---- After the regression.

def residual_question():
    text = ("      name of output file (ENTER for none) for residuals "
            "(y-fit , y-res)")
    assert len(text) == 72
    return blank_lines(1) + [list_record(text)]


def same_file_refusal():
    return blank_lines(1) + [list_record("input file is not allowed to be output file!")]


def return_question():
    text = "      back to menu (1) or exit (2)"
    assert len(text) == 34
    return blank_lines(1) + [list_record(text)]
