#!/usr/bin/env python3
"""Writes the standard input of every case of run_e2e.py, one case a line:
its name, a tab, and its bytes in hexadecimal, so that the unit tests can
give the same lines to the line view without a copy of them.

Usage: list_inputs.py OUTPUT-FILE
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_e2e  # noqa: E402  (found beside this file)


def main():
    with open(sys.argv[1], "w", encoding="ascii") as out:
        for case in run_e2e.CASES:
            name, given = case[0], case[1]
            out.write("%s\t%s\n" % (name.encode("ascii", "backslashreplace").decode(), given.hex()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
