"""What the terminal shows in tmux, a terminal that wraps its lines again when
its width changes: after a resize the line being edited is drawn again as
tmux wraps it, under the prompt line, and nowhere else."""

import os
import re
import select
import shlex
import shutil
import subprocess
import tempfile
import time

import pytest

from pty_session import (DEADLINE, PROMPT_TEXT, expression, last_prompt_row, problems_under_prompt,
                         wrapped)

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
        tmux.wait_until(lambda: problems_of_line_shown(tmux.rows(), text, columns,
                                                       (tmux.cursor(), 50)),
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
    for step, columns in enumerate(widths):
        if step:
            tmux.run("resize-window", "-t", "calc", "-x", str(columns), "-y", str(ROWS))
        tmux.wait_until(lambda: problems_of_line_shown(tmux.rows(), text, columns,
                                                       (tmux.cursor(), length)),
                        "at %d columns" % columns)
    tmux.run("send-keys", "-t", "calc", "Enter")
    tmux.wait_until(lambda: [] if "The value of the expression is " + value in tmux.rows()
                    else ["no value"], "the value")
