#!/usr/bin/env python3
"""Prints the screen, as rows with their attributes, that the calculator
draws for each line of the view tests (test_screen_line_view.py) at
xterm-256color, with NO_COLOR=1, at vt100 and at a dumb terminal: the prompt
line and the rows under it once the keys are drawn, and the same after Enter.
A run of cells with attributes shows as [fg=cyan,bold]...[/].

Usage: show_line_views.py PATH-TO-infix-calc (needs pyte and pytest)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_session import last_prompt_row  # noqa: E402
from pyte_screen import Screen, marks  # noqa: E402
from test_screen_line_view import COLUMNS, ENDED_LINE, VIEWS  # noqa: E402

TERMINALS = [
    ("TERM=xterm-256color", {"TERM": "xterm-256color", "NO_COLOR": None}),
    ("TERM=xterm-256color NO_COLOR=1", {"TERM": "xterm-256color", "NO_COLOR": "1"}),
    ("TERM=vt100", {"TERM": "vt100", "NO_COLOR": None}),
    ("TERM=dumb", {"TERM": "dumb", "NO_COLOR": None}),
]


def drawn(t, rows_after=2):
    """The last prompt line and the rows under it, as far as one written
    and `rows_after` more."""
    rows = t.marked_rows()
    top = last_prompt_row(t.rows())
    last = max([at for at, row in enumerate(rows) if row] + [top])
    return rows[top:min(len(rows), last + rows_after)]


def show(calc, env, what, groups, enter):
    with Screen(calc, 60, COLUMNS, env=dict(env, LANG="C.UTF-8")) as t:
        s = t.session
        s.ready()
        for keys in groups:
            s.type_read(keys.encode(), settle=True)
        keys = ["%r" % group if len(group) < 20 else "%d characters" % len(group)
                for group in groups]
        print("  %s: keys %s, the cursor at column %d" % (what, ", ".join(keys), t.cursor()[1]))
        for row in drawn(t, 1):
            print("    |" + row)
        if enter:
            count = len(s.turns()) + 1
            s.type("\r")
            s.wait_turns(count)
            rows = t.marked_rows()
            print("  after Enter, the rows under the line's prompt (the whole screen has %s):"
                  % ("attributes" if any(marks(cell) for row in t.every_row() for cell in row)
                     else "no attribute, its scrollback neither"))
            top = rows.index(next(row for row in rows if row.startswith("Give me")))
            for row in rows[top:top + 3]:
                print("    |" + row)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    calc = sys.argv[1]
    for name, env in TERMINALS:
        print("== %s" % name)
        for case in VIEWS:
            show(calc, env, case[0], case[1], enter=False)
        show(calc, env, "a line with every mark, then Enter", [ENDED_LINE[0]], enter=True)
        print()


if __name__ == "__main__":
    main()
