"""A terminal whose entry in the terminal database has no way to move the
cursor up or to clear the screen (TERM=dumb, TERM unset, or a TERM the
database does not know): the editor writes nothing but the line's text,
carriage returns, spaces and newlines, shows a long line on one row scrolled
sideways, and no text of the line editing library reaches the screen or
standard error."""

import os
import signal
import termios

import pytest

from pty_session import CTRL, LEFT, PROMPT_TEXT, expression, last_prompt_row, value_of

pyte = pytest.importorskip("pyte")
from pyte_screen import Screen  # noqa: E402  (needs pyte)

TERMINALS = [("dumb", {"TERM": "dumb"}), ("unset", {"TERM": None}),
             ("unknown", {"TERM": "no-such-terminal"})]


@pytest.mark.parametrize("env", [case[1] for case in TERMINALS], ids=[case[0] for case in TERMINALS])
def test_a_long_line_is_edited_on_one_row_with_nothing_but_text(calc, env):
    """A line of 100 characters typed at 80 columns, Home, a key, Ctrl-L, a
    stop and a continue, a resize to 60 columns, Left, a resize to 70: the
    row with the cursor shows the line around the cursor, never its last
    column, and nothing is under it; the line entered is the one typed;
    stderr stays empty."""
    text, _ = expression(100)
    line = "9" + text
    errors_r, errors_w = os.pipe()

    def child(calc, env):
        os.dup2(errors_w, 2)

    with Screen(calc, 24, 80, env=dict(env, LANG="C.UTF-8"), child=child) as t:
        os.close(errors_w)
        s = t.session
        s.ready()
        s.type(text)
        # The end of the line and the cursor after it, in the last column
        # but one.
        t.wait_until(lambda: shown_around_cursor(t, text, 100 - 78, 100, 80), "the line typed")
        s.type(CTRL["A"], "9")
        t.wait_until(lambda: shown_around_cursor(t, line, 0, 1, 80), "after Home and a key")
        s.type(CTRL["L"])
        t.wait_until(lambda: shown_around_cursor(t, line, 0, 1, 80), "after Ctrl-L")
        prompts = t.rows().count(PROMPT_TEXT)
        os.kill(s.pid, signal.SIGSTOP)
        os.waitpid(s.pid, os.WUNTRACED)
        # Ordinary modes meanwhile, as a shell that takes the terminal puts
        # them: what tells this stop from a stray continue.
        modes = termios.tcgetattr(s.fd)
        modes[3] |= termios.ECHO | termios.ICANON
        termios.tcsetattr(s.fd, termios.TCSANOW, modes)
        os.kill(s.pid, signal.SIGCONT)
        t.wait_until(lambda: shown_around_cursor(t, line, 0, 1, 80) or
                     ([] if t.rows().count(PROMPT_TEXT) > prompts else ["no prompt line again"]),
                     "after a stop and a continue")
        t.resize(24, 60)
        s.type(LEFT)
        t.wait_until(lambda: shown_around_cursor(t, line, 0, 0, 60, under_prompt=False),
                     "after a resize to 60 columns and Left")
        t.resize(24, 70)
        t.wait_until(lambda: shown_around_cursor(t, line, 0, 0, 70, under_prompt=False),
                     "after a resize to 70 columns")
        s.enter()
        value = value_of(s.turns()[-1])
        s.type(CTRL["D"])
        assert s.exit_status() == 0
    errors = os.read(errors_r, 1000)
    os.close(errors_r)
    assert value == str(eval(line))
    assert b"\x1b" not in s.seen
    assert errors == b""


def shown_around_cursor(t, line, first, cursor, columns, under_prompt=True):
    """What is wrong with the row of the cursor, which must show `line` from
    its character `first` on, as far as fits before the last column, with
    the cursor before character `cursor`, and be the row under the last
    prompt line if `under_prompt`."""
    rows = t.rows()
    prompt = last_prompt_row(rows)
    if prompt is None:
        return ["no prompt line"]
    row, column = t.cursor()
    problems = []
    if under_prompt and row != prompt + 1:
        problems.append("the cursor is on row %d" % row)
    if rows[row] != line[first:first + columns - 1]:
        problems.append("the cursor's row is %r" % rows[row])
    if any(rows[row + 1:]):
        problems.append("rows under the line")
    if column != cursor - first:
        problems.append("the cursor is in column %d" % column)
    return problems


@pytest.mark.parametrize("env", [TERMINALS[0][1]], ids=[TERMINALS[0][0]])
def test_a_row_as_wide_as_the_screen_becomes_is_left_for_the_next(calc, env):
    """The line on its row reaches the column that is the last one after
    a resize: the terminal has cut that row or wrapped it again, and cannot
    clear it, so the line is shown again on the next row."""
    line = expression(62)[0][:60]
    with Screen(calc, 24, 80, env=dict(env, LANG="C.UTF-8")) as t:
        t.session.ready()
        t.session.type(line)
        t.wait_until(lambda: shown_around_cursor(t, line, 0, 60, 80), "the line typed")
        t.resize(24, 60)
        # The end and the cursor after it, in the last column but one.
        t.wait_until(lambda: shown_around_cursor(t, line, 2, 60, 60, under_prompt=False),
                     "after the resize")
