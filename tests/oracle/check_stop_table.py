#!/usr/bin/env python3
"""The stops as the program writes them, against the two places that state
them on their own: the tests' reference (tests/reference/stops.py) and the
user guide's table of error stops (doc/user-guide.md).

The program's stop table (kStopTable in textio/stop.h) is the source:
stop_messages, built beside the tests, prints every stop of it, its exit
status and its message (an input/output stop as READ(CON)). Then

  - the reference writes every one of these messages byte for byte, with
    its exit status, and knows no code the program does not;
  - the guide has one row per code under its heading "Error stops",
    whose Text is the message's last line without its "- " and whose
    Status is the exit status. Only M6203 (the square root of an infinity)
    has no row: an overflow always stops the run before.

The guide's table is the first one after a heading whose text is "Error
stops" (at any level): a header row naming the columns, among them Code,
Text and Status (the others are not read), the row of hyphens below it,
then one row per stop, up to the first line that is not a table row.

Usage: check_stop_table.py STOP_MESSAGES [--guide PATH]
Prints one line per disagreement and exits 1 on any.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
sys.path.insert(0, TESTS)
from program_run import run  # noqa: E402
from reference.arithmetic import Stop  # noqa: E402
from reference.stops import (ARITHMETIC_FAULTS, IO_STATUS, IO_TEXTS,  # noqa: E402
                             SQUARE_ROOT_FAILURES, fault_stop, io_stop)

GUIDE = os.path.join(os.path.dirname(TESTS), "doc", "user-guide.md")
HEADING = "Error stops"
# Stops of the program that cannot happen, so the guide shows none.
NEVER_MET = {"M6203"}

MESSAGE = re.compile(r"\r\nrun-time error ([FM]\d{4}): [^\r\n]*\r\n- ([^\r\n]*)\r\n")


def program_stops(program):
    """{code: (message, status)} of every stop of the program's table."""
    done = run(program, TESTS, timeout=60)
    if done.status != 0:
        sys.exit(f"{program} ended with status {done.status}")
    stops = {}
    for line in done.stdout.decode("ascii").splitlines():
        status, message = line.split()
        message = bytes.fromhex(message).decode("latin-1")
        match = MESSAGE.fullmatch(message)
        if match is None:
            sys.exit(f"not a stop message: {message!r}")
        stops[match.group(1)] = (message, int(status))
    return stops


def reference_stops():
    """{code: (message, status)} as the reference writes them."""
    stops = {f"F{code}": (io_stop(code, "READ", "CON"), IO_STATUS) for code in IO_TEXTS}
    for kind, codes, prefix in (("arithmetic", ARITHMETIC_FAULTS, "M61%02d"),
                                ("math", SQUARE_ROOT_FAILURES, "M620%d")):
        for code in codes:
            stops[prefix % code] = fault_stop(Stop(kind, code))
    return stops


def cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def guide_rows(path):
    """{code: (text, status)} of the table under the heading, and the
    faults of its form."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    heading = re.compile(r"#+\s+" + re.escape(HEADING) + r"\s*")
    start = next((i for i, line in enumerate(lines) if heading.fullmatch(line)), None)
    if start is None:
        return {}, [f"no heading {HEADING!r}"]
    table = []
    for line in lines[start + 1:]:
        if line.startswith("#") and not table:
            break
        if line.startswith("|"):
            table.append(line)
        elif table:
            break
    if len(table) < 2:
        return {}, [f"no table under the heading {HEADING!r}"]
    header = cells(table[0])
    missing = [name for name in ("Code", "Text", "Status") if name not in header]
    if missing:
        return {}, [f"the table under {HEADING!r} has no column {', '.join(missing)}"]
    if not all(re.fullmatch(r":?-+:?", cell) for cell in cells(table[1])):
        return {}, [f"the table under {HEADING!r} has no row of hyphens below its header"]
    column = {name: header.index(name) for name in ("Code", "Text", "Status")}
    rows, faults = {}, []
    for line in table[2:]:
        row = cells(line)
        if len(row) != len(header):
            faults.append(f"guide: a row of {len(row)} cells, not {len(header)}: {line}")
            continue
        code = row[column["Code"]]
        if code in rows:
            faults.append(f"guide: two rows for {code}")
        rows[code] = (row[column["Text"]], row[column["Status"]])
    return rows, faults


def compare_reference(program, reference):
    faults = []
    for code in sorted(set(program) | set(reference)):
        if code not in reference:
            faults.append(f"reference: no message for {code}")
        elif code not in program:
            faults.append(f"reference: {code}, which the program does not have")
        elif reference[code] != program[code]:
            faults.append(f"reference: {code} is {reference[code]!r}, "
                          f"the program writes {program[code]!r}")
    return faults


def compare_guide(program, rows):
    faults = []
    for code in sorted(set(program) - NEVER_MET | set(rows)):
        if code not in rows:
            faults.append(f"guide: no row for {code}")
        elif code not in program:
            faults.append(f"guide: a row for {code}, which the program does not have")
        else:
            message, status = program[code]
            text = MESSAGE.fullmatch(message).group(2)
            if rows[code] != (text, str(status)):
                faults.append(f"guide: {code} shows text {rows[code][0]!r} and "
                              f"status {rows[code][1]}; the program writes "
                              f"{text!r} and ends with {status}")
    return faults


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("stop_messages")
    parser.add_argument("--guide", default=GUIDE)
    options = parser.parse_args(argv)
    program = program_stops(options.stop_messages)
    rows, faults = guide_rows(options.guide)
    faults += compare_reference(program, reference_stops())
    faults += compare_guide(program, rows)
    for fault in faults:
        print("FAIL", fault)
    if faults:
        return 1
    print(f"ok   {len(program)} stops: the reference and the user guide agree "
          "with the program")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
