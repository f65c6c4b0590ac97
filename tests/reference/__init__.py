"""The Python reference of the tests: what the program must write, worked
out without running it.

The session-case generators (tests/generators/), the differential check
(tests/oracle/) and the terminal tests (tests/terminal/) take everything
they know about the program from here:

    arithmetic   exact rounding to extended and single precision, the
                 checked operations and the stops they raise
    regression   the regression engine, operation by operation
    list_input   a data file read by the list-input rules
    fields       the Iw, Fw.d and Ew.d fields of a formatted record
    data_files   data file texts that look like measurements

A script uses it by putting tests/ on its path:

    sys.path.insert(0, os.path.join(os.path.dirname(__file__), os.pardir))
    from reference.list_input import load_rows
"""
