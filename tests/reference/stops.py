"""The error stop: its three-line message on standard error and the exit
status, for an input/output failure and for an arithmetic or square-root
fault (a Stop of arithmetic.py).

The codes and texts here are the cases' own statement of the messages;
tests/oracle/check_stop_table.py holds them against the program's stop
table (textio/stop.h), code for code and byte for byte."""

from reference.console import CRLF

IO_TEXTS = {
    6100: "INTEGER overflow on input",
    6101: "invalid INTEGER",
    6102: "REAL indefinite ( uninitialized or previous error )",
    6103: "invalid REAL",
    6104: "REAL math overflow",
    6302: "multiple radix specifiers",
    6303: "illegal radix specifier",
    6407: "terminal buffer overflow",
    6414: "access not allowed",
    6416: "file not found",
    6417: "too many open files",
    6421: "file read-only or locked against writing",
    6422: "no space left on device",
    6500: "file not open for reading or file locked",
    6501: "end of file encountered",
    6502: "positive integer expected in repeat field",
    6503: "multiple repeat field",
    6504: "invalid number in list-directed input",
    6700: "heap space limit exceeded",
}
IO_STATUS = 1

ARITHMETIC_FAULTS = {1: "invalid", 3: "divide by 0", 4: "overflow"}
# The square root's failures: a negative argument, and an infinite one,
# which an overflow always stops before.
SQUARE_ROOT_FAILURES = {1: "DOMAIN error", 3: "OVERFLOW error"}
SQUARE_ROOT_STATUS = 1


def io_stop(code, statement, unit):
    """The message of an input/output failure: unit CON or a file name."""
    return (f"{CRLF}run-time error F{code}: {statement}({unit}){CRLF}"
            f"- {IO_TEXTS[code]}{CRLF}")


def fault_stop(stop):
    """The message and exit status of an arithmetic or square-root Stop."""
    if stop.kind == "math":
        return (f"{CRLF}run-time error M620{stop.code}: MATH{CRLF}"
                f"- sqrt: {SQUARE_ROOT_FAILURES[stop.code]}{CRLF}",
                SQUARE_ROOT_STATUS)
    return (f"{CRLF}run-time error M61{stop.code:02d}: MATH{CRLF}"
            f"- floating-point error: {ARITHMETIC_FAULTS[stop.code]}{CRLF}",
            128 + stop.code)
