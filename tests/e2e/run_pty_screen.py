#!/usr/bin/env python3
"""Line editing at a terminal, as the terminal shows it: runs infix-calc under
a pseudo-terminal whose screen is modelled by pyte (a terminal that keeps its
rows when its width changes) and, where tmux is installed, in tmux (one that
wraps its lines again).

Usage: run_pty_screen.py PATH-TO-infix-calc [--no-editor]

Exits with 77 (skipped) when pyte cannot be imported, when the calculator is
built without the line editor, or when no pseudo-terminal can be had.
"""

import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata

from run_pty import (CTRL, LEFT, PROMPT, Session, bytes_read, main, set_size, type_read,
                     value_of)

try:
    import pyte
except ImportError:
    pyte = None

PROMPT_TEXT = PROMPT.decode()


class Screen:
    """A pyte screen that infix-calc writes on; it answers the calculator's
    questions (where the cursor is) unless told not to."""

    def __init__(self, calc, rows, columns, answers=True):
        self.screen = pyte.Screen(columns, rows)
        stream = pyte.ByteStream(self.screen)
        self.session = Session(calc, rows=rows, columns=columns, feed=stream.feed)
        self.screen.write_process_input = self.answer if answers else lambda text: None

    def answer(self, text):
        os.write(self.session.fd, text.encode())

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

    def resize(self, rows, columns):
        # The model first: what the calculator draws for the new size must
        # land on the new screen.
        self.screen.resize(rows, columns)
        set_size(self.session.fd, rows, columns)

    def __enter__(self):
        self.session.__enter__()
        return self

    def __exit__(self, *exception):
        self.session.close()


def wrapped(text, columns):
    return [text[at:at + columns] for at in range(0, len(text), columns)]


def expression(length):
    """An expression of `length` characters (not a multiple of 3) and its value."""
    text = ("12+" * length)[:length]
    return text, str(eval(text))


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


def last_prompt_row(rows):
    return len(rows) - 1 - rows[::-1].index(PROMPT_TEXT) if PROMPT_TEXT in rows else None


def problems_of_line(t, text, offset, columns):
    """What is wrong with the line being edited: it must be under the last
    prompt line, wrapped `columns` wide, with the cursor at `offset` in it,
    and nothing under it."""
    rows = t.rows()
    prompt = last_prompt_row(rows)
    if prompt is None:
        return ["no prompt line"]
    line = wrapped(text, columns)
    problems = []
    if rows[prompt + 1:] != line + [""] * (len(rows) - prompt - 1 - len(line)):
        problems.append("the rows under the prompt line are not the line %d wide" % columns)
    cursor = (prompt + 1 + offset // columns, offset % columns)
    if t.cursor() != cursor:
        problems.append("cursor at %r, expected %r" % (t.cursor(), cursor))
    return problems


def problems_after_resize(t, text, offset, columns, above, exact):
    """What is wrong after a resize: besides the line, above the prompt line
    nothing may go but blank rows and the rows scrolled off the top to make
    room for the line (`above` are the rows that were there, cut to the new
    width), and where the redraw is `exact` the prompt line stays on its row
    unless the screen had to scroll, with the rows above it as they were,
    scrolled as far as it had to."""
    problems = problems_of_line(t, text, offset, columns)
    rows = t.rows()
    prompt = last_prompt_row(rows)
    if problems or prompt is None:
        return problems
    needed = max(len(wrapped(text, columns)), offset // columns + 1)
    return problems + problems_above_prompt(rows, prompt, above, needed, exact, rows_kept=True)


def problems_above_prompt(rows, prompt, above, needed, exact, rows_kept):
    """What is wrong above the prompt line, on row `prompt`, after a resize
    (see problems_after_resize) when the line takes `needed` rows; with
    `rows_kept` an exact redraw must also leave the rows above it as they
    were, scrolled as far as it had to."""
    expected = min(len(above), len(rows) - 1 - needed)
    scrolled = len(above) - expected
    kept = [row for row in rows[:prompt] if row]
    before = [row for row in above if row]
    problems = []
    if kept != before[len(before) - len(kept):] or len(kept) < len(
            [row for row in above[scrolled:] if row]):
        problems.append("the rows above the prompt line changed")
    if exact and prompt != expected:
        problems.append("the prompt line is on row %d, not %d" % (prompt, expected))
    elif exact and rows_kept and rows[:prompt] != above[scrolled:]:
        problems.append("the rows above the prompt line are not those that were there")
    return problems


# A terminal that answers where its cursor is, and on a narrower screen moves
# a cursor that was beyond the new width into its last column.
MOVES_CURSOR_IN = "moves the cursor in"


def resizing_draws_the_line_again(calc):
    """A line being edited, wrapped or not, is drawn again after the width
    changes, with the cursor where it was in the text. The terminal model
    keeps its rows: the calculator finds that out by asking where the cursor
    is; one that gets no answer draws the prompt line again too."""
    cases = [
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
    failures = []
    for before, after, length, left, answers, exact in cases:
        name = "%d to %d columns, %d characters, %d left%s" % (
            before, after, length, left,
            {True: "", False: ", no answers", MOVES_CURSOR_IN: ", the cursor moved in"}[answers])
        text, value = expression(length)
        offset = length - left
        with Screen(calc, 24, before, answers) as t:
            t.session.enter("7*6")
            t.session.ready()
            t.session.type(text, LEFT * left)
            try:
                t.wait_until(lambda: problems_of_line(t, text, offset, before), name + ", before")
                rows = t.rows()
                above = [row[:after].rstrip() for row in rows[:last_prompt_row(rows)]]
                t.resize(24, after)
                if answers == MOVES_CURSOR_IN:
                    t.screen.cursor.x = min(t.screen.cursor.x, after - 1)
                t.wait_until(lambda: problems_after_resize(t, text, offset, after, above, exact),
                             name)
                if not answers:
                    # An answer that comes after the calculator has stopped
                    # waiting for it is not taken as typed.
                    t.answer("\x1b[24;1R")
                t.session.enter()
                if value_of(t.session.turns()[-1]) != value:
                    failures.append("%s: the line entered gives\n%s"
                                    % (name, t.session.turns()[-1].decode()))
            except AssertionError as error:
                failures.append(str(error))
    if failures:
        raise AssertionError("\n".join(failures))


def keys_typed_while_the_terminal_is_asked(calc):
    """Keys typed just before the terminal's answer to where its cursor is
    and just after it are keys of the line, and the answer is not: one either
    side, as many before it as fill what the reader holds with the answer,
    and more (in two reads), when the calculator stops waiting and draws the
    prompt line again too. An answer may come in two reads, the first with
    no more of it than is there. Shift-F3, whose bytes look like an answer,
    is a key again once the answer has come."""
    text, _ = expression(100)
    home, end = CTRL["A"], CTRL["E"]
    shift_f3 = "\x1b[1;2R"
    cases = [
        # (what, typed before the resize, typed and read before the rest
        #  (from the answer), the rest, the line then, its cursor, exact)
        ("a key either side", "", None, lambda answer: "3" + answer + "4", text + "34", 102, True),
        ("keys that fill the reader with the answer", "", None,
         lambda answer: home * (256 - len(answer) - 1) + "9" + answer, "9" + text, 1, True),
        ("more keys than the reader holds", "", lambda answer: end * 20,
         lambda answer: home * 299 + "9" + answer, "9" + text, 1, False),
        # What was read before lies past the first part of the answer: an
        # R that would end it.
        ("an answer in two reads", end * 4 + "R" * 6 + "\x7f" * 6, lambda answer: "3" + answer[:-2],
         lambda answer: answer[-2:], text + "3", 101, True),
    ]
    failures = []
    for what, ahead, first, rest, line, offset, exact in cases:
        with Screen(calc, 24, 60) as t:
            t.session.ready()
            t.session.type(text)
            t.wait_until(lambda: problems_of_line(t, text, 100, 60), what + ", before")
            calculator_read(t, ahead.encode())

            def answer(report):
                if first:
                    type_read(t.session, first(report).encode())
                t.session.type(rest(report))

            t.screen.write_process_input = answer
            rows = t.rows()
            above = [row[:45].rstrip() for row in rows[:last_prompt_row(rows)]]
            t.resize(24, 45)
            try:
                t.wait_until(lambda: problems_after_resize(t, line, offset, 45, above, exact),
                             what)
                t.session.enter(shift_f3)
                with Session(calc) as reference:
                    reference.enter(line, LEFT * (len(line) - offset), shift_f3)
                if t.session.turns() != reference.turns():
                    failures.append("%s: the line with Shift-F3 gives\n%s\nnot\n%s" % (
                        what, t.session.turns()[-1].decode(), reference.turns()[-1].decode()))
            except AssertionError as error:
                failures.append(str(error))
    if failures:
        raise AssertionError("\n".join(failures))


def calculator_read(t, keys):
    """Types `keys` (bytes) and waits until the calculator has read them and
    everything it then wrote is on the screen."""
    pid, fd = t.session.pid, t.session.fd
    before = bytes_read(t.session)
    t.session.type_bytes(keys)

    def settled():
        return (bytes_read(t.session) >= before + len(keys) and
                "poll" in open("/proc/%d/wchan" % pid).read() and
                not select.select([fd], [], [], 0)[0])

    t.session.wait_for(settled, "the calculator to take %r" % keys[:40])


def line_drawn(t):
    """The rows under the last prompt line up to the last one written on or
    with the cursor, and the cursor's place from the start of the first.
    Combining marks are left out: libedit draws them when they are typed, not
    when it draws the line again."""
    rows = ["".join(c for c in unicodedata.normalize("NFD", row) if not unicodedata.combining(c))
            for row in t.rows()]
    prompt = last_prompt_row(rows)
    if prompt is None:
        return None
    row, column = t.cursor()
    last = max([prompt + 1 + n for n, text in enumerate(rows[prompt + 1:]) if text] + [row])
    return rows[prompt + 1:last + 1], (row - prompt - 1, column)


def problems_after_resize_as_drawn(t, drawn, above, exact):
    """What is wrong after a resize, where `drawn` is the line as it is drawn
    from the start at the new width (see problems_after_resize)."""
    rows = t.rows()
    prompt = last_prompt_row(rows)
    if prompt is None:
        return ["no prompt line"]
    problems = []
    if line_drawn(t) != drawn:
        problems.append("the line is not drawn as from the start: %r" % (drawn,))
    elif any(rows[prompt + 1 + len(drawn[0]):]):
        problems.append("rows under the line")
    return problems + problems_above_prompt(rows, prompt, above, len(drawn[0]), exact,
                                            rows_kept=False)


def resizing_lines_of_wider_and_narrower_characters(calc):
    r"""After a resize the line is drawn again as it is drawn at the new width
    from the start, where the characters of the line do not take a cell each:
    a tab goes on to a multiple of 8, a control character shows as ^X, a byte
    that is no character as \U+DCXX, a character that cannot be printed as
    \U+XXXX (8 cells from U+10000), a double-width one starts the next row
    where it does not fit, and a combining one takes no cell."""
    ctrl_a = b"\x16\x01"  # typed with Ctrl-V before it
    cases = [
        # (what, the keys of the line, columns before, after)
        ("tabs after 3 cells", b"1+2\t" * 12, 60, 45),
        ("tabs after 1 cell", b"1\t" * 12, 45, 70),
        ("control characters", b"1" + ctrl_a * 30, 60, 45),
        ("bytes that are no character", b"1+" + b"\xe9" * 16, 60, 45),
        ("U+FFFF", b"1+" + "\uffff".encode() * 12, 60, 45),
        ("U+10FFFF", b"1+" + "\U0010ffff".encode() * 11, 60, 45),
        ("double width", b"1" + "\u4e2d".encode() * 50, 60, 44),
        ("double width", b"1" + "\u4e2d".encode() * 50, 44, 60),
        ("Latin letters", "2é".encode() * 50, 60, 45),
        ("combining accents", "2e\u0301".encode() * 50, 60, 45),
    ]
    failures = []
    for what, keys, before, after in cases:
        name = "%s, %d to %d columns" % (what, before, after)
        with Screen(calc, 24, after) as t:
            t.session.ready()
            calculator_read(t, keys)
            drawn = line_drawn(t)
        # At the first prompt, with rows to spare under the line: an error of
        # a row up cannot hide in the scrolling.
        with Screen(calc, 24, before) as t:
            t.session.ready()
            calculator_read(t, keys)
            rows = t.rows()
            above = [row[:after].rstrip() for row in rows[:last_prompt_row(rows)]]
            t.resize(24, after)
            try:
                t.wait_until(lambda: problems_after_resize_as_drawn(t, drawn, above, True), name)
            except AssertionError as error:
                failures.append(str(error))
    if failures:
        raise AssertionError("\n".join(failures))


def resizing_in_a_terminal_that_wraps_lines_again(calc):
    """tmux wraps a line again at the new width: the line is drawn again as
    there, under the prompt line, and nowhere else."""
    tmux = shutil.which("tmux")
    if not tmux:
        print("     skipped: tmux is not installed")
        return
    text, value = expression(100)
    with tempfile.TemporaryDirectory() as folder:
        command = [tmux, "-S", os.path.join(folder, "socket"), "-f", os.devnull]

        def run(*arguments):
            return subprocess.run(command + list(arguments), check=True, timeout=10,
                                  stdout=subprocess.PIPE).stdout.decode()

        def rows():
            shown = run("capture-pane", "-p", "-t", "calc").split("\n")[:24]
            return [row.rstrip() for row in shown]

        def wait_until(problems, what):
            deadline = time.monotonic() + 5.0
            while problems():
                if time.monotonic() > deadline:
                    raise AssertionError("%s: %s; tmux shows:\n%s"
                                         % (what, problems(), "\n".join(rows())))
                time.sleep(0.02)

        def line_shown(columns):
            shown = rows()
            if PROMPT_TEXT not in shown:
                return ["no prompt line"]
            prompt = len(shown) - 1 - shown[::-1].index(PROMPT_TEXT)
            line = wrapped(text, columns)
            problems = []
            if shown[prompt + 1:] != line + [""] * (len(shown) - prompt - 1 - len(line)):
                problems.append("the rows under the prompt line are not the line at %d" % columns)
            if sum(1 for row in shown if re.fullmatch(r"[12+]+", row)) != len(line):
                problems.append("rows of the line elsewhere")
            return problems

        run("new-session", "-d", "-s", "calc", "-x", "60", "-y", "24",
            "env", "LANG=C.UTF-8", "TERM=tmux-256color", calc)
        try:
            wait_until(lambda: [] if PROMPT_TEXT in rows() else ["no prompt"], "the prompt")
            run("send-keys", "-t", "calc", "-l", text)
            for columns in (60, 45, 70, 40):
                if columns != 60:
                    run("resize-window", "-t", "calc", "-x", str(columns), "-y", "24")
                wait_until(lambda: line_shown(columns), "at %d columns" % columns)
            run("send-keys", "-t", "calc", "Enter")
            wait_until(lambda: [] if any("The value of the expression is " + value == row
                                         for row in rows()) else ["no value"], "the value")
        finally:
            subprocess.run(command + ["kill-server"], timeout=10, check=False)


TESTS = [
    ctrl_l_clears_the_screen_and_shows_the_prompt_line,
    resizing_draws_the_line_again,
    resizing_lines_of_wider_and_narrower_characters,
    keys_typed_while_the_terminal_is_asked,
    resizing_in_a_terminal_that_wraps_lines_again,
]


if __name__ == "__main__":
    sys.exit(main(TESTS, None if pyte else "pyte, the terminal screen model, cannot be imported"
                  " by %s (Debian: python3-pyte)" % sys.executable))
