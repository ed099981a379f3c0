"""What the terminal shows, on pyte's model of a screen that keeps its rows
when its width changes: Ctrl-L, the line being edited drawn again after a
resize, with the terminal asked where its cursor is, and the line shown as
it is kept to what can be used."""

import os
import signal
import sys
import termios
import time

import pytest

pytest.importorskip("pyte", reason="pyte, the terminal screen model, cannot be imported by %s"
                    " (Debian: python3-pyte)" % sys.executable)

from pty_session import (CTRL, LEFT, PROMPT, PROMPT_TEXT, RIGHT, JobControlShell, Session,  # noqa: E402
                         expression, last_prompt_row, signal_pending, value_of,
                         waits_for_input)
from pyte_screen import (Screen, line_drawn, problems_after_resize,  # noqa: E402
                         problems_after_resize_as_drawn, problems_of_line, problems_of_screen)


def test_ctrl_l_clears_the_screen_and_shows_the_prompt_line(calc):
    with Screen(calc, 24, 80) as t:
        t.session.enter("7*6")
        t.session.ready()
        t.session.type("1+2", LEFT, CTRL["L"])
        t.wait_until(lambda: problems_of_screen(t, [PROMPT_TEXT, "1+2"], (1, 2)), "after ^L")
        t.session.enter("4")
        turn = t.session.turns()[-1]
    assert value_of(turn) == "43", "the line after ^L:\n%s" % turn.decode()


# What readline writes for Ctrl-L (clear-screen) and Alt-Ctrl-L
# (clear-display) at a pseudo-terminal, before the prompt line: the entry's
# `clear`, and for clear-display its E3 after it where the entry has one.
# The entries without attributes, so that the line is redrawn plain.
CLEAR_CASES = [
    ("xterm-256color-plain", "\x0c", b"\x1b[H\x1b[2J"),
    ("xterm-256color-plain", "\x1b\x0c", b"\x1b[H\x1b[2J\x1b[3J"),
    ("tmux-256color-plain", "\x1b\x0c", b"\x1b[H\x1b[J\x1b[3J"),
    ("screen-plain", "\x1b\x0c", b"\x1b[H\x1b[J"),
]


@pytest.mark.parametrize("term, key, cleared", CLEAR_CASES,
                         ids=["%s %s" % (term, "Alt-Ctrl-L" if len(key) > 1 else "Ctrl-L")
                              for term, key, _ in CLEAR_CASES])
def test_alt_ctrl_l_clears_the_scrollback_where_the_entry_says_how(calc, term, key, cleared):
    with Session(calc, env={"LANG": "C.UTF-8", "TERM": term}) as s:
        s.ready()
        s.type_read(b"1+2", settle=True)
        before = len(s.seen)
        s.type(key)
        # The carriage returns aside, which the terminal's ONLCR adds.
        shown = cleared + PROMPT + b"\n1+2"
        s.wait_for(lambda: len(s.seen[before:].replace(b"\r", b"")) >= len(shown),
                   "the screen cleared")
        assert s.seen[before:].replace(b"\r", b"") == shown


# A terminal that answers where its cursor is, and on a narrower screen moves
# a cursor that was beyond the new width into its last column.
MOVES_CURSOR_IN = "moves the cursor in"

RESIZE_CASES = [
    # (columns before, after, length of the line, cursor moved left by,
    #  the terminal answers, the redraw is exact)
    (60, 45, 100, 0, True, True),
    (45, 70, 100, 0, True, True),
    (50, 40, 100, 15, True, True),
    (40, 75, 100, 10, True, True),
    (60, 45, 20, 0, True, True),
    (60, 45, 100, 0, False, False),
    (45, 70, 100, 0, False, False),
    # Both ways of keeping the screen put the cursor in the same column:
    # the answer tells nothing, and the line is drawn from the prompt
    # line's row as it would be on either count; the wider screen has
    # the line on fewer rows, so that is the row of the prompt line.
    (50, 100, 100, 0, True, True),
    # The cursor was beyond the new width: the terminal leaves it there,
    # or moves it into the last column (as xterm does).
    (60, 45, 50, 0, True, True),
    (60, 45, 50, 0, MOVES_CURSOR_IN, True),
]


def resize_case_name(before, after, length, left, answers, *_):
    return "%d to %d columns, %d characters, %d left%s" % (
        before, after, length, left,
        {True: "", False: ", no answers", MOVES_CURSOR_IN: ", the cursor moved in"}[answers])


@pytest.mark.parametrize("before, after, length, left, answers, exact", RESIZE_CASES,
                         ids=[resize_case_name(*case) for case in RESIZE_CASES])
def test_resizing_draws_the_line_again(calc, before, after, length, left, answers, exact):
    """A line being edited, wrapped or not, is drawn again after the width
    changes, with the cursor where it was in the text. The terminal model
    keeps its rows: the calculator finds that out by asking where the cursor
    is; one that gets no answer draws the prompt line again too."""
    text, value = expression(length)
    offset = length - left
    with Screen(calc, 24, before, answers) as t:
        t.session.enter("7*6")
        t.session.ready()
        t.session.type(text, LEFT * left)
        t.wait_until(lambda: problems_of_line(t, text, offset, before), "before the resize")
        above = t.rows_above_prompt(after)
        t.resize(24, after)
        if answers == MOVES_CURSOR_IN:
            t.screen.cursor.x = min(t.screen.cursor.x, after - 1)
        t.wait_until(lambda: problems_after_resize(t, text, offset, after, above, exact),
                     "after the resize")
        if not answers:
            # An answer that comes after the calculator has stopped waiting
            # for it is not taken as typed.
            t.answer("\x1b[24;1R")
        t.session.enter()
        turn = t.session.turns()[-1]
    assert value_of(turn) == value, "the line entered gives\n%s" % turn.decode()


TEXT = expression(100)[0]
HOME, END = CTRL["A"], CTRL["E"]

ASKED_CASES = [
    # (what, typed before the resize, typed and read before the rest
    #  (from the answer), the rest, the line then, its cursor, exact)
    ("a key either side", "", None, lambda answer: "3" + answer + "4", TEXT + "34", 102, True),
    ("keys that fill the reader with the answer", "", None,
     lambda answer: HOME * (256 - len(answer) - 1) + "9" + answer, "9" + TEXT, 1, True),
    ("more keys than the reader holds", "", lambda answer: END * 20,
     lambda answer: HOME * 299 + "9" + answer, "9" + TEXT, 1, False),
    # What was read before lies past the first piece of the answer: an
    # R that would end it.
    ("an answer in two reads", END * 4 + "R" * 6 + "\x7f" * 6, lambda answer: "3" + answer[:-2],
     lambda answer: answer[-2:], TEXT + "3", 101, True),
]


@pytest.mark.parametrize("ahead, first, rest, line, offset, exact",
                         [case[1:] for case in ASKED_CASES], ids=[case[0] for case in ASKED_CASES])
def test_keys_typed_while_the_terminal_is_asked(calc, ahead, first, rest, line, offset, exact):
    """Keys typed just before the terminal's answer to where its cursor is
    and just after it are keys of the line, and the answer is not: one either
    side, as many before it as fill what the reader holds with the answer,
    and more (in two reads), when the calculator stops waiting and draws the
    prompt line again too. An answer may come in two reads, the first with
    no more of it than is there. Shift-F3, whose bytes look like an answer,
    is a key again once the answer has come."""
    shift_f3 = "\x1b[1;2R"
    with Screen(calc, 24, 60) as t:
        t.session.ready()
        t.session.type(TEXT)
        t.wait_until(lambda: problems_of_line(t, TEXT, 100, 60), "before the resize")
        t.session.type_read(ahead.encode(), settle=True)

        def answer(report):
            if first:
                t.session.type_read(first(report).encode())
            t.session.type(rest(report))

        t.screen.write_process_input = answer
        above = t.rows_above_prompt(45)
        t.resize(24, 45)
        t.wait_until(lambda: problems_after_resize(t, line, offset, 45, above, exact),
                     "after the resize")
        t.session.enter(shift_f3)
        turns = t.session.turns()
    with Session(calc) as reference:
        reference.enter(line, LEFT * (len(line) - offset), shift_f3)
    assert turns == reference.turns(), "the line with Shift-F3"


def test_a_signal_during_the_question_waits_while_the_terminal_answers_late(calc):
    """A resize that comes while the editor waits for the terminal's answer
    to where its cursor is waits its turn: the answer that comes after it is
    still taken, and the redraw is exact."""
    with Screen(calc, 24, 60) as t:
        t.session.ready()
        t.session.type(TEXT)
        t.wait_until(lambda: problems_of_line(t, TEXT, 100, 60), "before the resize")
        pid = t.session.pid
        signalled = []

        def answer(report):
            if not signalled:
                signalled.append(True)
                os.kill(pid, signal.SIGWINCH)
                # Late: once the signal has been taken and the editor waits
                # again.
                t.session.poll_quietly(
                    lambda: not signal_pending(pid, signal.SIGWINCH) and waits_for_input(pid),
                    "the editor to wait with the signal taken")
            t.answer(report)

        t.screen.write_process_input = answer
        above = t.rows_above_prompt(45)
        t.resize(24, 45)
        t.wait_until(lambda: problems_after_resize(t, TEXT, 100, 45, above, True),
                     "after the resize")
        assert signalled, "the editor asked where the cursor is"
        t.session.enter()
        turn = t.session.turns()[-1]
    assert value_of(turn) == expression(100)[1], "the line entered gives\n%s" % turn.decode()


WIDTH_CASES = [
    # (what, the keys of the line, columns before, after)
    ("tabs after 3 cells", b"1+2\t" * 12, 60, 45),
    ("tabs after 1 cell", b"1\t" * 12, 45, 70),
    # Ctrl-A, typed with Ctrl-V before it.
    ("control characters", b"1" + b"\x16\x01" * 30, 60, 45),
    ("bytes that are no character", b"1+" + b"\xe9" * 16, 60, 45),
    ("U+FFFF", b"1+" + "\uffff".encode() * 12, 60, 45),
    ("U+10FFFF", b"1+" + "\U0010ffff".encode() * 11, 60, 45),
    ("double width", b"1" + "\u4e2d".encode() * 50, 60, 44),
    ("double width", b"1" + "\u4e2d".encode() * 50, 44, 60),
    ("Latin letters", "2é".encode() * 50, 60, 45),
    ("combining accents", "2e\u0301".encode() * 50, 60, 45),
]


@pytest.mark.parametrize("keys, before, after", [case[1:] for case in WIDTH_CASES],
                         ids=["%s, %d to %d columns" % (what, before, after)
                              for what, _, before, after in WIDTH_CASES])
def test_resizing_draws_lines_of_wider_and_narrower_characters(calc, keys, before, after):
    r"""After a resize the line is drawn again as it is drawn at the new width
    from the start, where the characters of the line do not take a cell each:
    a tab goes on to a multiple of 8, a control character shows as ^X, a byte
    that is no character as \U+DCXX, a character that cannot be printed as
    \U+XXXX (more digits above U+FFFF), a double-width one starts the next row
    where it does not fit, and a combining one takes no cell."""
    with Screen(calc, 24, after) as t:
        t.session.ready()
        t.session.type_read(keys, settle=True)
        drawn = line_drawn(t)
    # At the first prompt, with rows to spare under the line: an error of a
    # row up cannot hide in the scrolling.
    with Screen(calc, 24, before) as t:
        t.session.ready()
        t.session.type_read(keys, settle=True)
        above = t.rows_above_prompt(after)
        t.resize(24, after)
        t.wait_until(lambda: problems_after_resize_as_drawn(t, drawn, above, True),
                     "after the resize")


NARROW_CASES = [(80, 25), (80, 20), (80, 12), (60, 8)]


@pytest.mark.parametrize("wide, narrow", NARROW_CASES,
                         ids=["%d to %d columns and back" % case for case in NARROW_CASES])
def test_a_resize_to_a_narrow_screen_and_back_leaves_nothing_over(calc, wide, narrow):
    """A line of 104 characters with the cursor moved back to its 51st, the
    screen made narrower than the prompt line and then as wide as before:
    each time the line is drawn again under the prompt line, with nothing of
    the line left above it and the rows above it as they were. This
    terminal cuts the prompt line at the narrow width, and it stays so
    there; back at the wide one it is written again whole."""
    text, value = expression(104)
    cut = [PROMPT_TEXT[:narrow].rstrip()]
    with Screen(calc, 24, wide) as t:
        t.session.enter("7*6")
        t.session.ready()
        t.session.type(text, CTRL["A"], RIGHT * 50)
        t.wait_until(lambda: problems_of_line(t, text, 50, wide), "before the resize")
        for columns, shown in ((narrow, cut), (wide, None)):
            # Before the first resize the prompt line is whole.
            above = t.rows_above_prompt(columns, None if columns == narrow else cut)
            t.resize(24, columns)
            t.wait_until(lambda: problems_after_resize(t, text, 50, columns, above, True, shown),
                         "at %d columns" % columns)
        t.session.enter()
        turn = t.session.turns()[-1]
    assert value_of(turn) == value


def test_a_prompt_line_cut_by_a_narrower_screen_is_written_again_when_it_widens(calc):
    """pyte, as the Linux console, cuts its rows when it gets narrower and
    answers where its cursor is: with `12+34`, 80 to 20 columns and back,
    the prompt line is shown whole again once there is room for it, and
    the line under it."""
    with Screen(calc, 24, 80) as t:
        t.session.ready()
        t.session.type("12+34")
        t.wait_until(lambda: problems_of_line(t, "12+34", 5, 80), "at 80")
        t.resize(24, 20)
        t.session.type("5")
        # Cut there, or written again on two rows.
        t.wait_until(lambda: problems_of_line(t, "12+345", 6, 20, [PROMPT_TEXT[:20]])
                     and problems_of_line(t, "12+345", 6, 20, [PROMPT_TEXT[:20], PROMPT_TEXT[20:]]),
                     "at 20")
        t.resize(24, 80)
        t.session.type("6")
        t.wait_until(lambda: problems_of_line(t, "12+3456", 7, 80)
                     + (["the prompt line more than once"]
                        if sum(row.startswith(PROMPT_TEXT[:20]) for row in t.rows()) != 1
                        else []),
                     "back at 80")


@pytest.mark.parametrize("widths", [(45, 20, 80), (45, 20, 45)],
                         ids=lambda widths: " to ".join(map(str, widths)))
def test_a_prompt_line_cut_within_a_run_of_resizes_is_written_again(calc, widths):
    """The screen made 45, 20 and 80 (or 45 again) columns wide at once, a
    run of resizes that the editor draws as one once it is over: this
    terminal cut the prompt line at 20, narrower than where the line was
    drawn and than where it ends, and that is seen too, even where the run
    ends at the width drawn at."""
    with Screen(calc, 24, 80) as t:
        s = t.session
        s.ready()
        s.type("12+34")
        t.wait_until(lambda: problems_of_line(t, "12+34", 5, 80), "at 80")
        for columns in widths:
            t.resize(24, columns)
            # Until it has taken the change (each of its own: signals of a
            # kind that come together are one) and waits for the run's end.
            s.poll_until(lambda: not signal_pending(s.pid, signal.SIGWINCH)
                         and waits_for_input(s.pid) and not waits_for_input(s.pid, untimed=True),
                         "the change taken")
        t.wait_until(lambda: problems_of_line(t, "12+34", 5, widths[-1])
                     + (["the prompt line more than once"]
                        if sum(row.startswith(PROMPT_TEXT[:20]) for row in t.rows()) != 1
                        else []),
                     "after the run")


def test_a_line_taller_than_the_screen_is_shown_on_one_row(calc):
    """A line that would take more rows than the screen has is shown on one
    row, scrolled sideways: its end and the cursor after it, in the last
    column but one."""
    text, _ = expression(151)
    # Of a line that long the first 119 characters are used.
    value = expression(119)[1]
    with Screen(calc, 5, 20) as t:
        t.session.ready()
        t.session.type(text)

        def problems():
            rows = t.rows()
            row, column = t.cursor()
            found = []
            if rows[row] != text[133:] or column != 18 or any(rows[row + 1:]):
                found.append("the cursor's row is %r, the cursor in column %d" % (rows[row], column))
            return found

        t.wait_until(problems, "the line typed")
        t.session.enter()
        turn = t.session.turns()[-1]
    assert value_of(turn) == value


def test_the_line_being_edited_grows_no_longer_than_4096_characters(calc):
    """What is typed beyond 4096 characters is left out, and the line shows
    its end as it was."""
    text = "1" * 4090 + "+23456"
    with Screen(calc, 5, 20) as t:
        t.session.ready()
        t.session.type(text)
        t.wait_until(lambda: problems_of_end(t, text), "the line typed")
        t.session.type_read(b"78", settle=True)
        found = problems_of_end(t, text)
        assert not found, "after 78: %s; the screen shows:\n%s" % ("; ".join(found), t.show())


def problems_of_end(t, text):
    """What is wrong with a line taller than the screen, on one row with the
    cursor after its end: the row must show the end of `text`."""
    rows = t.rows()
    row, column = t.cursor()
    if rows[row] != text[-column:] or column != len(t.screen.display[0]) - 2:
        return ["the cursor's row is %r, the cursor in column %d" % (rows[row], column)]
    return []


@pytest.mark.parametrize("typed, keys, line, cursor", [
    (b"1+2\xff\xff\xff+3", LEFT * 5, "1+2\xff\xff\xff+3", 6),
    (b"\xff3\xb5+1", CTRL["A"], "\xff3\xb5+1", 3),
    (b"1+\xff", LEFT, "1+\xff", 3),
], ids=["together", "apart, at the start", "at the end"])
def test_a_letter_without_a_capital_in_the_locale_is_shown_as_typed(
        calc, latin1_locale, typed, keys, line, cursor):
    """In ISO-8859-1 y with diaeresis and the micro sign have no capitals:
    Alt-U leaves the word as it is, as GNU readline does, and moves the
    cursor after it; the line shows what is used."""
    with Screen(calc, 24, 80, env=latin1_locale, utf8=False) as t:
        t.session.ready()
        t.session.type_bytes(typed)
        t.session.type(keys, "\x1bu")
        t.wait_until(lambda: problems_of_line(t, line, cursor, 80), "after Alt-U")


def test_a_resize_that_cannot_move_the_line_asks_the_terminal_nothing(calc):
    """A line on one row that stays on one row: either way of changing width
    leaves it where it was, and the terminal is not asked where its cursor
    is."""
    text, _ = expression(20)
    with Screen(calc, 24, 60) as t:
        t.session.ready()
        t.session.type(text)
        t.wait_until(lambda: problems_of_line(t, text, 20, 60), "before the resize")
        shown = len(t.session.seen)
        t.resize(24, 45)
        t.session.type("3")
        t.wait_until(lambda: problems_of_line(t, text + "3", 21, 45), "after the resize")
        assert b"\x1b[6n" not in t.session.seen[shown:]


def test_a_terminal_whose_entry_has_no_cursor_question_is_not_asked(calc,
                                                                     terminfo_without_question):
    """A terminal whose entry does not say that it answers where its cursor
    is may never answer: after a resize that would ask, the editor sends no
    ESC [ 6 n and draws the line again at once by its own reckoning, prompt
    line and all, as for a terminal that was asked and kept silent, without
    the second that such a terminal is given to answer."""
    text, value = expression(100)
    env = {"LANG": "C.UTF-8", "TERM": "xterm-without-u7", "TERMINFO": terminfo_without_question}
    with Screen(calc, 24, 60, answers=False, env=env) as t:
        t.session.enter("7*6")
        t.session.ready()
        t.session.type(text)
        t.wait_until(lambda: problems_of_line(t, text, 100, 60), "before the resize")
        above = t.rows_above_prompt(45)
        resized = time.monotonic()
        t.resize(24, 45)
        t.wait_until(lambda: problems_after_resize(t, text, 100, 45, above, False),
                     "after the resize")
        drawn = time.monotonic() - resized
        assert b"\x1b[6n" not in t.session.seen
        assert drawn < 1.0, "the line was drawn again %.2f s after the resize" % drawn
        t.session.enter()
        turn = t.session.turns()[-1]
    assert value_of(turn) == value, "the line entered gives\n%s" % turn.decode()


def problems_of_rows(t, rows, cursor):
    """What is wrong with the rows under the last prompt line, which must be
    `rows` and nothing more, with the cursor at `cursor` from the first."""
    shown = t.rows()
    prompt = last_prompt_row(shown)
    if prompt is None:
        return ["no prompt line"]
    problems = []
    under = shown[prompt + 1:]
    if under != rows + [""] * (len(under) - len(rows)):
        problems.append("the rows under the prompt line are %r" % under[:len(rows) + 1])
    row, column = t.cursor()
    if (row - prompt - 1, column) != cursor:
        problems.append("the cursor is at %r" % ((row - prompt - 1, column),))
    return problems


# What GNU readline shows on the line's row during a search (Ctrl-R) for
# `searched`, which found `line`; the cursor is on the match.
def search_row(searched, line):
    return "(reverse-i-search)`%s': %s" % (searched, line)


def test_a_search_that_goes_to_an_older_shorter_line_shows_that_line_alone(calc):
    with Screen(calc, 24, 80) as t:
        t.session.enter("12")
        t.session.enter("12+3")
        t.session.ready()
        t.session.type(CTRL["R"], "1")
        at_match = len(search_row("1", ""))
        t.wait_until(lambda: problems_of_rows(t, [search_row("1", "12+3")], (0, at_match)),
                     "the newer line found")
        t.session.type(CTRL["R"])
        t.wait_until(lambda: problems_of_rows(t, [search_row("1", "12")], (0, at_match)),
                     "the older line found")
        t.session.enter()
        assert value_of(t.session.turns()[-1]) == "12"


def without_ixon(calc, env):
    """As `stty -ixon` in a shell's start-up files: Ctrl-S reaches the
    editor instead of stopping the output."""
    modes = termios.tcgetattr(0)
    modes[0] &= ~termios.IXON
    termios.tcsetattr(0, termios.TCSANOW, modes)


def test_a_match_after_a_failed_search_is_drawn_on_the_search_row(calc):
    """A failed search goes on in the oldest line, "+2", while the row shows
    the empty line found last: the match there puts readline's cursor at the
    end of that empty line, on the one search row under the prompt line."""
    with Screen(calc, 40, 80, child=without_ixon) as t:
        t.session.enter("+2")
        t.session.ready()
        for key, row in [(CTRL["R"], "(reverse-i-search)`': "),
                         ("x", "(failed reverse-i-search)`x': "),
                         ("\x7f", "(failed reverse-i-search)`': "),
                         ("\x13", "(failed i-search)`': "),  # Ctrl-S
                         ("2", "(i-search)`2': ")]:
            t.session.type(key)
            t.wait_until(lambda row=row: problems_of_rows(t, [row.rstrip()], (0, len(row))),
                         "the row %r" % row)
        assert sum("i-search)" in shown for shown in t.rows()) == 1, t.show()
        assert t.rows().count(PROMPT_TEXT) == 2, t.show()
        t.session.type("\x07")  # Ctrl-G
        t.wait_until(lambda: problems_of_rows(t, [""], (0, 0)), "the search given up")
        t.session.enter("7")
        assert value_of(t.session.turns()[-1]) == "7"


def test_escape_ends_a_search_after_the_terminal_left_a_question_unanswered(calc):
    """This terminal never answers where its cursor is: after the editor has
    asked once and given up, an Escape alone still ends a search."""
    with Screen(calc, 24, 60, answers=False) as t:
        t.session.enter("75")
        text, _ = expression(100)
        t.session.ready()
        t.session.type(text)
        t.wait_until(lambda: problems_of_line(t, text, 100, 60), "before the resize")
        t.resize(24, 45)
        t.wait_until(lambda: problems_of_line(t, text, 100, 45), "after the resize")
        # Asked once, and not again.
        t.resize(24, 60)
        t.wait_until(lambda: problems_of_line(t, text, 100, 60), "after a second resize")
        assert t.session.seen.count(b"\x1b[6n") == 1
        t.session.type(CTRL["U"], CTRL["R"], "5")
        t.wait_until(lambda: problems_of_rows(t, [search_row("5", "75")],
                                              (0, len(search_row("5", "7")))), "the line found")
        t.session.type("\x1b")
        t.wait_until(lambda: problems_of_rows(t, ["75"], (0, 1)), "the search ended")
        t.session.enter("9")
        assert value_of(t.session.turns()[-1]) == "795"


def test_a_resize_while_stopped_is_seen_when_the_program_goes_on(calc):
    """Stopped by Ctrl-Z under a shell with job control, the window made
    narrower meanwhile (the shell, not the program, hears of it), and
    continued: the prompt line and the line are shown at the new width, and
    keys that move the cursor go where they should."""
    text, _ = expression(61)
    shell = JobControlShell()
    try:
        with Screen(calc, 24, 80, child=shell.child) as t:
            shell.started()
            t.session.ready()
            t.session.type(text)
            t.wait_until(lambda: problems_of_line(t, text, 61, 80), "before the stop")
            t.session.type(CTRL["Z"])
            assert shell.report().startswith(b"stopped")
            t.resize(24, 40)
            shell.go_on()
            t.wait_until(lambda: problems_of_line(t, text, 61, 40), "continued")
            # Right under what the shell wrote.
            rows = t.rows()
            assert rows[last_prompt_row(rows) - 1] == "[1]+  Stopped", t.show()
            t.session.type(CTRL["A"], "9")
            t.wait_until(lambda: problems_of_line(t, "9" + text, 1, 40), "after Home and a key")
            # Stopped now where the editor cannot see it coming, the cursor
            # on the line's first row: the line is left whole, and the
            # prompt line and the line are shown again after it.
            os.kill(shell.job, signal.SIGSTOP)
            assert shell.report().startswith(b"stopped")
            prompts = t.rows().count(PROMPT_TEXT)
            shell.go_on()
            line = "9" + text
            t.wait_until(lambda: problems_of_line(t, line, 1, 40) or
                         ([] if t.rows().count(PROMPT_TEXT) > prompts else ["no prompt line"]),
                         "continued again")
            rows = t.rows()
            assert rows[last_prompt_row(rows) - 1].startswith("[1]+  Stopped"), t.show()
    finally:
        shell.close()


@pytest.mark.parametrize("answers", [True, False], ids=["answers", "does-not-answer"])
def test_a_stop_that_nothing_is_written_during_leaves_the_line_whole(calc, answers):
    """Stopped where it cannot see it coming (SIGSTOP) and continued with
    nothing written meanwhile but the terminal's ordinary modes put on it
    (what tells that stop from a stray continue), the cursor on the first
    of the line's two rows: the line is left whole, and the prompt line and
    the line are shown again under it, whether the terminal says where its
    cursor is or not."""
    text, _ = expression(61)
    with Screen(calc, 24, 40, answers=answers) as t:
        t.session.ready()
        t.session.type(text, CTRL["A"])
        t.wait_until(lambda: problems_of_line(t, text, 0, 40), "before the stop")
        os.kill(t.session.pid, signal.SIGSTOP)
        os.waitpid(t.session.pid, os.WUNTRACED)
        modes = termios.tcgetattr(t.session.fd)
        modes[3] |= termios.ECHO | termios.ICANON
        termios.tcsetattr(t.session.fd, termios.TCSANOW, modes)
        os.kill(t.session.pid, signal.SIGCONT)
        t.wait_until(lambda: problems_of_line(t, text, 0, 40) or
                     ([] if t.rows().count(PROMPT_TEXT) == 2 else ["one prompt line"]),
                     "continued")
        rows = t.rows()
        prompt = last_prompt_row(rows)
        assert rows[prompt - 3:prompt] == [PROMPT_TEXT, text[:40], text[40:]], t.show()


def test_continues_that_follow_no_stop_draw_nothing(calc):
    """SIGCONT sent 20 times, 10 ms apart, to the calculator while it runs
    and 12+3 is typed: no stop came before any of them, so, as at readline,
    nothing is drawn again; the prompt line and the line are on the screen
    once, and the line is entered as typed."""
    typed = "12+3"
    with Screen(calc, 24, 80) as t:
        s = t.session
        s.ready()
        for number in range(20):
            if number % 5 == 0:
                s.type_read(typed[number // 5].encode())
            os.kill(s.pid, signal.SIGCONT)
            time.sleep(0.01)
        s.poll_until(lambda: waits_for_input(s.pid) and not s.read_some(0),
                     "the calculator to see to the continues and wait")
        rows = t.rows()
        s.enter()
        value = value_of(s.turns()[-1])
    assert {"prompt lines": rows.count(PROMPT_TEXT), "lines": rows.count(typed),
            "written": s.text().count(PROMPT_TEXT.encode())} == {"prompt lines": 1, "lines": 1, "written": 2}
    assert value == "15"
