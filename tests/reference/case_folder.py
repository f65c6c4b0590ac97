"""A session case as tests/run_session.py reads it: the folder
tests/sessions/NAME/ with stdin, args, options, files/ and expected/."""

import os
import shutil
import sys
from dataclasses import dataclass, field
from typing import Optional

SESSIONS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        "sessions")


@dataclass
class Case:
    """Everything a case folder holds."""
    typed: list                      # the lines of stdin
    stdout: Optional[str]            # None: standard output is not compared
    stderr: str
    status: int
    args: list = field(default_factory=list)
    options: list = field(default_factory=list)          # key=value lines
    files: dict = field(default_factory=dict)            # name: text, given
    expected_files: dict = field(default_factory=dict)   # name: text, left
    absent: list = field(default_factory=list)           # paths not left


def lines(texts):
    return "".join(text + "\n" for text in texts)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text.encode("latin-1"))


def write_case(name, case):
    """Replaces the folder of the case NAME with one holding case."""
    folder = os.path.join(SESSIONS, name)
    shutil.rmtree(folder, ignore_errors=True)
    write(os.path.join(folder, "stdin"), lines(case.typed))
    if case.args:
        write(os.path.join(folder, "args"), lines(case.args))
    if case.options:
        write(os.path.join(folder, "options"), lines(case.options))
    for file_name, text in case.files.items():
        write(os.path.join(folder, "files", file_name), text)
    expected = os.path.join(folder, "expected")
    if case.stdout is not None:
        write(os.path.join(expected, "stdout"), case.stdout)
    write(os.path.join(expected, "stderr"), case.stderr)
    write(os.path.join(expected, "status"), f"{case.status}\n")
    for file_name, text in case.expected_files.items():
        write(os.path.join(expected, "files", file_name), text)
    if case.absent:
        write(os.path.join(expected, "absent"), lines(case.absent))


def main(table, argv=None):
    """A generator's command line: writes the cases named in argv, or every
    case of the table when none is named. A table maps a case name to its
    session, or to a function that makes it when its reference takes long."""
    names = sys.argv[1:] if argv is None else argv
    unknown = [name for name in names if name not in table]
    if unknown:
        sys.exit(f"no such case: {', '.join(unknown)}; cases: {', '.join(table)}")
    for name in names or table:
        session = table[name]() if callable(table[name]) else table[name]
        write_case(name, session.case())
        print(f"wrote {name}")
