"""What the terminal shows in tmux, a terminal that wraps its lines again when
its width changes: after a resize the line being edited is drawn again as
tmux wraps it, under the prompt line, and nowhere else."""

import os
import random
import re
import select
import shlex
import shutil
import subprocess
import tempfile
import time

import pytest

from pty_session import (DEADLINE, PROMPT_TEXT, expression, last_prompt_row, piped_turns,
                         problems_under_prompt, value_of, wrapped)

ROWS = 24


class Tmux:
    """A tmux server of the test's own, with one window, `calc`, ROWS high.
    What the window shows is looked at again whenever the program in it has
    written something: tmux copies that output (pipe-pane) into a FIFO."""

    def __init__(self, program, folder):
        self.command = [program, "-S", os.path.join(folder, "socket"), "-f", os.devnull]
        self.copied = os.path.join(folder, "output")
        os.mkfifo(self.copied)
        # Open for writing here too, so that it never reaches its end: it is
        # readable exactly when tmux has copied output into it.
        self.output = os.open(self.copied, os.O_RDWR | os.O_NONBLOCK)

    def run(self, *arguments):
        return subprocess.run(self.command + list(arguments), check=True, timeout=DEADLINE,
                              stdout=subprocess.PIPE).stdout.decode()

    def start(self, columns, *command):
        self.run("new-session", "-d", "-s", "calc", "-x", str(columns), "-y", str(ROWS), *command)
        self.run("pipe-pane", "-t", "calc", "cat >> %s" % shlex.quote(self.copied))

    def rows(self):
        """The rows of the window and, above them, those that tmux moved out
        of it into its history (as it does when the window gets narrower and
        the lines in it take more rows)."""
        shown = self.run("capture-pane", "-p", "-t", "calc", "-S", "-").split("\n")
        return [row.rstrip() for row in shown[:-1]]

    def window(self):
        """The rows of the window alone."""
        shown = self.run("capture-pane", "-p", "-t", "calc").split("\n")
        return [row.rstrip() for row in shown[:-1]]

    def window_cursor(self):
        """The cursor's column and row in the window."""
        shown = self.run("display-message", "-p", "-t", "calc", "#{cursor_x} #{cursor_y}")
        column, row = (int(number) for number in shown.split())
        return column, row

    def cursor(self):
        """The cursor's column and row, the first row being the first of the
        history."""
        shown = self.run("display-message", "-p", "-t", "calc",
                         "#{cursor_x} #{cursor_y} #{history_size}")
        column, row, history = (int(number) for number in shown.split())
        return column, history + row

    def wait_until(self, problems, what):
        """Looks at the window until `problems()` finds none."""
        deadline = time.monotonic() + DEADLINE
        while True:
            # What was copied before the window is looked at is shown there.
            try:
                while os.read(self.output, 65536):
                    pass
            except BlockingIOError:
                pass
            found = problems()
            if not found:
                return
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("%s: %s; tmux shows:\n%s"
                                     % (what, "; ".join(found), "\n".join(self.rows())))
            select.select([self.output], [], [], left)

    def resize_through(self, widths, problems):
        """Makes the window each of `widths` wide in turn (the first is the
        width it has) and waits at each until `problems(columns)` finds
        nothing."""
        for step, columns in enumerate(widths):
            if step:
                self.run("resize-window", "-t", "calc", "-x", str(columns), "-y", str(ROWS))
            self.wait_until(lambda: problems(columns), "at %d columns" % columns)

    def close(self):
        subprocess.run(self.command + ["kill-server"], timeout=DEADLINE, check=False)
        os.close(self.output)


@pytest.fixture
def tmux():
    program = shutil.which("tmux")
    if not program:
        pytest.skip("tmux is not installed")
    with tempfile.TemporaryDirectory() as folder:
        server = Tmux(program, folder)
        try:
            yield server
        finally:
            server.close()


def problems_of_line_shown(rows, text, columns, cursor=None):
    """What is wrong with the line `text` as tmux shows it `columns` wide:
    it must be the rows under the last prompt line, as tmux wraps that too,
    and on no other row; if `cursor` is given (where the cursor is and
    before which character), the cursor must be there."""
    prompt = wrapped(PROMPT_TEXT, columns)
    problems = problems_under_prompt(rows, text, columns, prompt)
    last = last_prompt_row(rows, prompt)
    if last is None:
        return problems
    if sum(1 for row in range(len(rows)) if rows[row:row + len(prompt)] == prompt) != 1:
        problems.append("the prompt line more than once")
    if cursor:
        (column, row), offset = cursor
        if (row, column) != (last + 1 + offset // columns, offset % columns):
            problems.append("the cursor is at row %d, column %d" % (row, column))
    if sum(1 for row in rows if re.fullmatch(r"[12+]+", row)) != len(wrapped(text, columns)):
        problems.append("rows of the line elsewhere")
    return problems


def test_resizing_in_a_terminal_that_wraps_lines_again(calc, tmux):
    text, value = expression(100)
    tmux.start(60, "env", "LANG=C.UTF-8", "TERM=tmux-256color-plain", calc)
    tmux.wait_until(lambda: [] if PROMPT_TEXT in tmux.rows() else ["no prompt"], "the prompt")
    tmux.run("send-keys", "-t", "calc", "-l", text)
    for columns in (60, 45, 70, 40):
        if columns != 60:
            tmux.run("resize-window", "-t", "calc", "-x", str(columns), "-y", str(ROWS))
        tmux.wait_until(lambda: problems_of_line_shown(tmux.rows(), text, columns),
                        "at %d columns" % columns)
    tmux.run("send-keys", "-t", "calc", "Enter")
    tmux.wait_until(lambda: [] if "The value of the expression is " + value in tmux.rows()
                    else ["no value"], "the value")


@pytest.mark.parametrize("narrow", [25, 20, 12])
def test_a_resize_to_a_narrow_screen_and_back_in_a_terminal_that_wraps_lines_again(
        calc, tmux, narrow):
    """A line of 104 characters with the cursor moved back to its 51st, the
    screen made narrower than the prompt line, which tmux wraps again too,
    and as wide as before: each time the line is under the prompt line and
    nowhere else, the cursor where it was in it."""
    text, value = expression(104)
    tmux.start(80, "env", "LANG=C.UTF-8", "TERM=tmux-256color-plain", calc)
    tmux.wait_until(lambda: [] if PROMPT_TEXT in tmux.rows() else ["no prompt"], "the prompt")
    tmux.run("send-keys", "-t", "calc", "-l", text)
    tmux.run("send-keys", "-t", "calc", "C-a", *["Right"] * 50)
    for columns in (80, narrow, 80):
        if columns != 80 or narrow != columns:
            tmux.run("resize-window", "-t", "calc", "-x", str(columns), "-y", str(ROWS))
        tmux.wait_until(lambda: problems_of_line_shown(tmux.window(), text, columns,
                                                       (tmux.window_cursor(), 50)),
                        "at %d columns" % columns)
    tmux.run("send-keys", "-t", "calc", "Enter")
    tmux.wait_until(lambda: [] if "The value of the expression is " + value in tmux.rows()
                    else ["no value"], "the value")


def expression_of(length):
    """An expression of exactly `length` characters and the value the
    calculator gives for it: of the first 119 characters of a longer one."""
    text = ("12+" * length)[:length - 1] + "1"
    return text, str(eval(text[:119]))


@pytest.mark.parametrize("length, widths", [(60, (40, 20, 40)), (120, (80, 40, 80))],
                         ids=["60 characters at 40, 20, 40", "120 characters at 80, 40, 80"])
def test_a_line_as_long_as_a_multiple_of_the_width_is_shown_once_under_the_prompt_line(
        calc, tmux, length, widths):
    """A line whose length is a multiple of the narrower width, typed to its
    end: there tmux holds the cursor in the pending wrap after the last
    column and answers the column one past it. At each width the prompt line
    is shown once and the line under it, no row twice; Enter uses it."""
    text, value = expression_of(length)
    tmux.start(widths[0], "env", "LANG=C.UTF-8", "TERM=tmux-256color-plain", calc)
    tmux.wait_until(lambda: [] if PROMPT_TEXT in tmux.rows() else ["no prompt"], "the prompt")
    tmux.run("send-keys", "-t", "calc", "-l", text)
    tmux.resize_through(widths, lambda columns: problems_of_line_shown(
        tmux.rows(), text, columns, (tmux.cursor(), length)))
    tmux.run("send-keys", "-t", "calc", "Enter")
    tmux.wait_until(lambda: [] if "The value of the expression is " + value in tmux.rows()
                    else ["no value"], "the value")


def value_shown(tmux, value):
    """Whether the window shows the turn's value, on as many rows as it
    takes (capture-pane -J joins the rows that autowrap continued)."""
    shown = tmux.run("capture-pane", "-p", "-J", "-t", "calc", "-S", "-")
    return "The value of the expression is " + value in shown.split("\n")


def problems_of_the_one_line(rows, text, columns, cursor):
    """What is wrong with `rows`, the window, where the prompt line and
    under it the line `text` must be shown once each, as tmux wraps them
    `columns` wide, with nothing above them but blank rows and nothing under
    them; `cursor` is as for problems_of_line_shown, in the window. A line
    with as many rows as the window or more is shown on one row, scrolled
    sideways; where the two are taller than the window, it shows as much of
    them as fits, the line's last row on its last."""
    prompt = [shown.rstrip() for shown in wrapped(PROMPT_TEXT, columns)]
    line = wrapped(text, columns)
    (column, row), offset = cursor
    sideways = len(text) // columns >= len(rows)
    if sideways:
        # The row the cursor is on, empty where the row is one column wide
        # and the cursor after the line's end.
        one = rows[row] if 0 <= row < len(rows) else None
        if one is None or one not in text or len(one) > max(columns - 1, 1):
            return ["the cursor's row is no part of the line: %r" % one]
        line = [one]
        offset = column
    shown = (prompt + line)[-len(rows):]
    top = len(prompt) + len(line) - len(shown)
    first = [number for number, shown_row in enumerate(rows) if shown_row][:1] or [0]
    if not line[-1] and first[0] + len(shown) > len(rows):
        first = [len(rows) - len(shown)]
    if rows[first[0]:first[0] + len(shown)] != shown or any(rows[first[0] + len(shown):]):
        return ["not the prompt line and the line, wrapped %d wide" % columns]
    if any(rows[:first[0]]) or (top > 0 and first[0] > 0):
        return ["rows above the prompt line"]
    under = first[0] + len(shown) - len(line)
    if (row, column) != (under + offset // columns, offset % columns):
        return ["the cursor is at row %d, column %d" % (row, column)]
    return []


RESIZE_WALKS = [
    # (the line's length, where the cursor is in it, the widths: the first
    #  the window's at the start)
    (82, 79, (80, 20, 80)),
    (201, 201, (80, 20)),
    (201, 201, (80, 13)),
    (201, 201, (80, 10)),
    (201, 201, (40, 20, 5, 2, 1, 2, 5, 13, 80)),
    (82, 82, (40, 20, 5, 2, 1, 2, 5, 13, 80)),
    # After Ctrl-L the prompt line is on the window's top row: narrower,
    # tmux moves it and the line's first rows into its history, though rows
    # are free under the line.
    (91, 10, (80, 30), True),
]


def without_the_note(rows, note):
    """`rows` without the note under the line (as much of it as the width
    lets show), where the last row that holds anything is the note: made
    blank, or on the window's last row left out, as the line then ends on
    the row above it."""
    filled = [number for number, row in enumerate(rows) if row]
    if filled and rows[filled[-1]].startswith("=") and note.startswith(rows[filled[-1]]):
        last = filled[-1]
        rows = rows[:last] + ([] if last == len(rows) - 1 else [""] + rows[last + 1:])
    return rows


@pytest.mark.parametrize("entry", ["tmux-256color-plain", "tmux-256color"],
                         ids=["without the view", "with the view"])
@pytest.mark.parametrize("length, offset, widths, cleared",
                         [walk + (False,) * (4 - len(walk)) for walk in RESIZE_WALKS],
                         ids=["%d characters, the cursor at %d, %s columns%s"
                              % (walk[0], walk[1], " to ".join(map(str, walk[2])),
                                 ", after Ctrl-L" if len(walk) > 3 else "")
                              for walk in RESIZE_WALKS])
def test_after_every_resize_the_prompt_line_and_the_line_are_shown_once(
        calc, tmux, length, offset, widths, cleared, entry):
    """tmux wraps the rows again at each width and keeps those pushed off
    the top in its history, which it brings back when it widens: at each
    width the window shows the prompt line once and the line once under it,
    nothing stale but the line's own note under it where the view is shown;
    Enter uses the line."""
    text, value = expression_of(length)
    tmux.start(widths[0], "env", "LANG=C.UTF-8", "TERM=" + entry, calc)
    tmux.wait_until(lambda: [] if PROMPT_TEXT in tmux.rows() else ["no prompt"], "the prompt")
    tmux.run("send-keys", "-t", "calc", "-l", text)
    if cleared:
        tmux.run("send-keys", "-t", "calc", "C-l")
    if offset < length:
        tmux.run("send-keys", "-t", "calc", *["Left"] * (length - offset))
    tmux.resize_through(widths, lambda columns: problems_of_the_one_line(
        without_the_note(tmux.window(), "= " + value), text, columns,
        (tmux.window_cursor(), offset)))
    tmux.run("send-keys", "-t", "calc", "Enter")
    tmux.wait_until(lambda: [] if value_shown(tmux, value) else ["no value"], "the value")


def test_a_line_taller_than_a_lower_window_and_edited_there_is_shown_once_when_it_grows(calc, tmux):
    """A 201-character line at 40 columns, the window made 3 rows high, so
    that tmux pushes the prompt line and most of the line into its history
    and the line goes on one row; Ctrl-A and `X` there, and the window 24
    rows high again, when tmux brings those rows back: the prompt line once
    and the line once under it, nothing of the old line between."""
    text, _ = expression_of(201)
    tmux.start(40, "env", "LANG=C.UTF-8", "TERM=tmux-256color-plain", calc)
    tmux.wait_until(lambda: [] if PROMPT_TEXT in tmux.rows() else ["no prompt"], "the prompt")
    tmux.run("send-keys", "-t", "calc", "-l", text)
    tmux.wait_until(lambda: problems_of_the_one_line(tmux.window(), text, 40,
                                                     (tmux.window_cursor(), 201)), "at 24 rows")
    tmux.run("resize-window", "-t", "calc", "-x", "40", "-y", "3")
    tmux.wait_until(lambda: [] if tmux.window()[:1] == [PROMPT_TEXT] else ["no prompt line"],
                    "at 3 rows")
    tmux.run("send-keys", "-t", "calc", "C-a", "X")
    tmux.wait_until(lambda: [] if tmux.window()[1:2] == ["X" + text[:38]] else ["no X"],
                    "the X typed")
    tmux.run("resize-window", "-t", "calc", "-x", "40", "-y", str(ROWS))
    tmux.wait_until(lambda: problems_of_the_one_line(tmux.window(), "X" + text, 40,
                                                     (tmux.window_cursor(), 1)), "at 24 rows")


STORM_WIDTHS = [20, 30, 45, 60, 79, 80, 81, 100, 120]


def storm_keys(rng, count):
    """`count` keys of an expression that the calculator takes whole: digits
    and plus signs, no two signs together, a digit first and in the last two
    of the 119 characters it reads."""
    keys = ""
    for place in range(count):
        sign = keys and keys[-1] != "+" and place not in (0, 117, 118, count - 1)
        keys += rng.choice("12+" if sign else "12")
    return keys


def without_a_note(rows):
    """`rows` without the row that the view's note is on: the last that holds
    anything, where it holds something that no row of the line does."""
    filled = [number for number, row in enumerate(rows) if row]
    if filled and set(rows[filled[-1]]) - set("12+"):
        rows = rows[:filled[-1]] + [""] + rows[filled[-1] + 1:]
    return rows


@pytest.mark.parametrize("entry", ["tmux-256color-plain", "tmux-256color"],
                         ids=["without the view", "with the view"])
@pytest.mark.parametrize("seed", [1, 2, 3])
def test_after_a_storm_of_resizes_among_the_keys_the_prompt_line_and_the_line_are_shown_once(
        calc, tmux, seed, entry):
    """120 keys, each with an even chance of a resize before it, among
    widths on either side of the line's and the prompt line's, 0 to 20 ms
    apart, as a window whose edge is dragged while a person types, and then
    80 columns: once the calculator has drawn the line, the window shows
    the prompt line once and the line under it, nothing stale but the
    line's note; Enter uses the line."""
    rng = random.Random(seed)
    text = storm_keys(rng, 120)
    tmux.start(80, "env", "LANG=C.UTF-8", "TERM=" + entry, calc)
    tmux.wait_until(lambda: [] if PROMPT_TEXT in tmux.rows() else ["no prompt"], "the prompt")
    for key in text:
        if rng.random() < 0.5:
            columns = rng.choice(STORM_WIDTHS)
            tmux.run("resize-window", "-t", "calc", "-x", str(columns), "-y", str(ROWS))
        tmux.run("send-keys", "-t", "calc", "-l", key)
        # The pace of the storm, part of what the terminal is sent.
        time.sleep(rng.random() * 0.02)
    tmux.run("resize-window", "-t", "calc", "-x", "80", "-y", str(ROWS))
    tmux.wait_until(lambda: problems_of_the_one_line(without_a_note(tmux.window()), text, 80,
                                                     (tmux.window_cursor(), len(text))),
                    "after the storm")
    tmux.run("send-keys", "-t", "calc", "Enter")
    value = value_of(piped_turns(calc, [text.encode()])[0])
    tmux.wait_until(lambda: [] if value_shown(tmux, value) else ["no value"], "the value")


@pytest.mark.parametrize("entry", ["tmux-256color-plain", "tmux-256color"],
                         ids=["without the view", "with the view"])
@pytest.mark.parametrize("key", ["Enter", "C-c"])
def test_a_line_left_right_after_a_run_of_resizes_is_shown_at_the_width_tmux_has(calc, tmux,
                                                                                 entry, key):
    """A line of 101 characters, the window made 40, 25 and 60 columns wide
    a few milliseconds apart and the line left at once, before tmux has
    told the calculator of the last width (it tells of one in 250 ms): the
    line is left whole under the prompt line, wrapped at 60 columns."""
    text, value = expression(101)
    tmux.start(80, "env", "LANG=C.UTF-8", "TERM=" + entry, calc)
    tmux.wait_until(lambda: [] if PROMPT_TEXT in tmux.rows() else ["no prompt"], "the prompt")
    tmux.run("send-keys", "-t", "calc", "-l", text)
    tmux.wait_until(lambda: problems_of_line_shown(without_the_note(tmux.rows(), "= " + value),
                                                   text, 80), "at 80 columns")
    for columns in (40, 25, 60):
        tmux.run("resize-window", "-t", "calc", "-x", str(columns), "-y", str(ROWS))
    tmux.run("send-keys", "-t", "calc", key)
    left = wrapped(text + ("^C" if key == "C-c" else ""), 60)

    def problems():
        rows = tmux.rows()
        if rows.count(PROMPT_TEXT) != 2:
            return ["the prompt line %d times, not before and after the line"
                    % rows.count(PROMPT_TEXT)]
        first = rows.index(PROMPT_TEXT) + 1
        if rows[first:first + len(left)] != left:
            return ["not the line left under the first prompt line"]
        return []

    tmux.wait_until(problems, "after the line was left")
