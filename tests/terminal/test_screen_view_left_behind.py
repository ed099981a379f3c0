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
