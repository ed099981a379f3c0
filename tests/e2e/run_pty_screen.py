#!/usr/bin/env python3
"""Line editing at a terminal, as the terminal shows it: runs infix-calc under
a pseudo-terminal whose screen is modelled by pyte.

Usage: run_pty_screen.py PATH-TO-infix-calc [--no-editor]

Exits with 77 (skipped) when pyte cannot be imported, when the calculator is
built without the line editor, or when no pseudo-terminal can be had.
"""

import sys

from run_pty import CTRL, LEFT, PROMPT, Session, main, value_of

try:
    import pyte
except ImportError:
    pyte = None

PROMPT_TEXT = PROMPT.decode()


class Screen:
    """A pyte screen that infix-calc writes on."""

    def __init__(self, calc, rows, columns):
        self.screen = pyte.Screen(columns, rows)
        stream = pyte.ByteStream(self.screen)
        self.session = Session(calc, rows=rows, columns=columns, feed=stream.feed)

    def rows(self):
        return [row.rstrip() for row in self.screen.display]

    def cursor(self):
        return self.screen.cursor.y, self.screen.cursor.x

    def show(self):
        return "\n".join("%2d|%s" % (number, row) for number, row in enumerate(self.rows()))

    def wait_until(self, problems, what):
        """Reads until `problems()` finds none."""
        found = []

        def done():
            found[:] = problems()
            return not found

        try:
            self.session.wait_for(done, what, timeout=5.0)
        except AssertionError:
            raise AssertionError("%s: %s; the screen shows:\n%s"
                                 % (what, "; ".join(found), self.show())) from None

    def __enter__(self):
        self.session.__enter__()
        return self

    def __exit__(self, *exception):
        self.session.close()


def ctrl_l_clears_the_screen_and_shows_the_prompt_line(calc):
    with Screen(calc, 24, 80) as t:
        t.session.enter("7*6")
        t.session.ready()
        t.session.type("1+2", LEFT, CTRL["L"])
        t.wait_until(lambda: problems_of_screen(t, [PROMPT_TEXT, "1+2"], (1, 2)), "after ^L")
        t.session.enter("4")
        if value_of(t.session.turns()[-1]) != "43":
            raise AssertionError("the line after ^L:\n%s" % t.session.turns()[-1].decode())


def problems_of_screen(t, top, cursor):
    rows = t.rows()
    problems = []
    if rows != top + [""] * (len(rows) - len(top)):
        problems.append("expected rows %r" % top)
    if t.cursor() != cursor:
        problems.append("cursor at %r, expected %r" % (t.cursor(), cursor))
    return problems


TESTS = [
    ctrl_l_clears_the_screen_and_shows_the_prompt_line,
]


if __name__ == "__main__":
    sys.exit(main(TESTS, None if pyte else "pyte, the terminal screen model, cannot be imported"
                  " by %s (Debian: python3-pyte)" % sys.executable))
