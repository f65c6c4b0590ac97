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
    console      console records, a typed line taken into a text, and what
                 the piped and the terminal console show
    dialog_texts the records of the menu, the help screen and the dialogs
    report       the report of a regression and its residual file
    stops        the messages and exit statuses of the error stop
    session      one scripted run: the lines typed and what they bring
    case_folder  a session case as the folder tests/run_session.py reads
    data_files   data file texts that look like measurements

A script uses it by putting tests/ on its path:

    sys.path.insert(0, os.path.join(os.path.dirname(__file__), os.pardir))
    from reference.session import Session
"""
