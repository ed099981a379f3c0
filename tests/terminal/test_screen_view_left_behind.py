"""The calculator's view of the line (colours, the note under it) is never
left on the screen once the line is left: by Ctrl-C, by Ctrl-Z under job
control, or by a signal that ends the program, a hang-up and a fault among
them. The note's row is cleared and no attribute is left on for what the
terminal writes next; where the editor leaves by its own means (not in a
signal handler), the line is left in the terminal's own attributes."""

import os
import signal

import pytest

pyte = pytest.importorskip("pyte")

from pty_session import CTRL, JobControlShell, last_prompt_row  # noqa: E402
from pyte_screen import Screen  # noqa: E402

LINE = "(1+2"
NOTE = "= 3"


def attributed(char):
    return (char.fg != "default" or char.bg != "default" or char.bold or char.underscore or
            char.reverse or getattr(char, "blink", False))


def attributed_cells(t):
    """The cells shown in an attribute, as (row, column, character)."""
    return [(y, x, char.data) for y, line in t.screen.buffer.items()
            for x, char in line.items() if attributed(char)]


def pen_is_plain(t):
    return not attributed(t.screen.cursor.attrs)


def shown_with_note(t):
    """The line drawn in colour with its note under it."""
    t.wait_until(lambda: [] if NOTE in t.rows() and attributed_cells(t) else
                 ["no note or no colour yet"], "the line's view")


def note_gone(t):
    return not any(NOTE in row for row in t.rows())


def test_ctrl_c_leaves_the_line_plain_and_the_note_gone(calc):
    with Screen(calc, 24, 80, env={"LANG": "C.UTF-8", "TERM": "xterm-256color"}) as t:
        s = t.session
        s.ready()
        s.type(LINE)
        shown_with_note(t)
        s.type(CTRL["C"])
        t.wait_until(lambda: [] if LINE + "^C" in t.rows()[:last_prompt_row(t.rows())] else
                     ["no line dropped above a prompt line"], "the line dropped")
        assert note_gone(t), t.show()
        assert attributed_cells(t) == [], t.show()
        assert pen_is_plain(t)


def test_ctrl_z_leaves_the_line_plain_and_the_note_gone(calc):
    shell = JobControlShell()
    try:
        with Screen(calc, 24, 80, env={"LANG": "C.UTF-8", "TERM": "xterm-256color"},
                    child=shell.child) as t:
            shell.started()
            s = t.session
            s.ready()
            s.type(LINE)
            shown_with_note(t)
            s.type(CTRL["Z"])
            assert shell.report() == b"stopped %d\n" % signal.SIGTSTP
            s.wait_for(lambda: note_gone(t) and not attributed_cells(t), "the view gone")
            assert pen_is_plain(t)
            # Shown again, view and all, once it goes on.
            shell.go_on()
            shown_with_note(t)
            os.killpg(shell.job, signal.SIGKILL)
    finally:
        shell.close()


@pytest.mark.parametrize("number,plain", [(signal.SIGTERM, True), (signal.SIGHUP, True),
                                          (signal.SIGSEGV, False)],
                         ids=["SIGTERM", "SIGHUP", "SIGSEGV"])
def test_a_signal_that_ends_the_program_leaves_no_note_and_no_attribute_on(calc, number, plain):
    """SIGTERM and SIGHUP are seen to by the editor, which draws the line
    plain; a fault is seen to in its handler, which ends the attribute and
    clears the note's row with what it kept for that."""
    with Screen(calc, 24, 80, env={"LANG": "C.UTF-8", "TERM": "xterm-256color"}) as t:
        s = t.session
        s.ready()
        s.type(LINE)
        shown_with_note(t)
        os.kill(s.pid, number)
        s.exit_status()
        assert note_gone(t), t.show()
        assert pen_is_plain(t), t.show()
        if plain:
            assert attributed_cells(t) == [], t.show()


@pytest.mark.parametrize("no_color,coloured", [(None, True), ("", True), ("1", False)],
                         ids=["unset", "empty", "set"])
def test_no_color_set_and_not_empty_keeps_the_attributes_without_colour(calc, no_color, coloured):
    """NO_COLOR set and not empty: no colour, the token of no class still
    in standout (xterm's is reverse); unset or empty: the colours."""
    env = {"LANG": "C.UTF-8", "TERM": "xterm-256color", "NO_COLOR": no_color}
    with Screen(calc, 24, 80, env=env) as t:
        s = t.session
        s.ready()
        s.type("2^3")
        t.wait_until(lambda: [] if "= 2" in t.rows() else ["no note yet"], "the line's view")
        row = last_prompt_row(t.rows()) + 1
        two, caret = t.screen.buffer[row][0], t.screen.buffer[row][1]
        assert (two.fg != "default") == coloured, t.show()
        assert caret.reverse != coloured and caret.fg == ("red" if coloured else "default")


def test_the_partner_of_the_parenthesis_before_the_cursor_is_bold(calc):
    """The cursor after "(1)": the ")" just typed shows its partner, the
    "(", bold in its colour; moved onto the "(", its partner the ")"."""
    with Screen(calc, 24, 80, env={"LANG": "C.UTF-8", "TERM": "xterm-256color"}) as t:
        s = t.session
        s.ready()
        s.type("(1)")
        t.wait_until(lambda: [] if "= 1" in t.rows() else ["no note yet"], "the line's view")
        row = t.screen.buffer[last_prompt_row(t.rows()) + 1]
        t.wait_until(lambda: [] if row[0].bold and not row[2].bold else ["( not bold alone"],
                     "the partner of the ) bold")
        assert row[0].fg == row[2].fg == "magenta"
        s.type(CTRL["A"])
        t.wait_until(lambda: [] if row[2].bold and not row[0].bold else [") not bold alone"],
                     "the partner of the ( bold")
