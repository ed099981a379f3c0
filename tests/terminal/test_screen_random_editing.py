"""What the screen shows is the line used: random editing keys (motion, kill,
yank, history, transposition) over characters that include é and 漢, then
Enter, and the row under the prompt line must show the text that the
calculator then takes, as a pipe bringing that row's text shows. The line is
drawn with its view (colours, the partner, the note); some rounds end with
Ctrl-C or a stop (Ctrl-Z under a job-control shell, then fg) before Enter,
and after every Enter, Ctrl-C and stop no attribute and no note is left on
the screen or in its scrollback, and the line's row is the line used. The
seed is fresh on each run unless given (--seed), and printed with a
failure."""

import random
import re
import select
import signal

import pytest

from pty_session import (CTRL, DOWN, LEFT, PROMPT, PROMPT_TEXT, RIGHT, UP, JobControlShell,
                         last_prompt_row, piped_turns, waits_for_input)

pytest.importorskip("pyte")
from pyte_screen import Screen, marks  # noqa: E402  (needs pyte)

CHARACTERS = ["1", "2", "7", "+", "-", "*", "/", "(", ")", " ", "é", "漢"]
KEYS = [
    LEFT, RIGHT, CTRL["A"], CTRL["E"], "\x1b[H", "\x1b[F", CTRL["B"], CTRL["F"],
    "\x1b[1;5D", "\x1b[1;5C", "\x1bb", "\x1bf",          # a word back, forward
    "\x7f", "\x1b[3~",                                    # a character back, forward
    CTRL["K"], CTRL["U"], CTRL["W"], "\x1bd",              # kills
    UP, DOWN, CTRL["P"], CTRL["N"],                       # history
    CTRL["T"],                                            # transposition
]
YANK = CTRL["Y"]
# Wide enough for any line the rounds make on one row.
COLUMNS = 250


def round_keys(rng, shown):
    """The keys of one round: a dozen or so, at most one yank, and first a
    kill of the whole line where the line shown is long, so that every line
    stays on one row. (Not Ctrl-D, which ends the run at an empty line.)"""
    keys = [CTRL["U"]] if len(shown) > 60 else []
    yanked = False
    for _ in range(rng.randint(1, 12)):
        choice = rng.random()
        if choice < 0.45:
            keys.append(rng.choice(CHARACTERS))
        elif choice < 0.5 and not yanked:
            keys.append(YANK)
            yanked = True
        else:
            keys.append(rng.choice(KEYS))
    return keys


def line_shown(t):
    """The row under the last prompt line, and the rows under it."""
    rows = t.rows()
    prompt = last_prompt_row(rows)
    assert prompt is not None, t.show()
    return rows[prompt + 1], rows[prompt + 2:]


def note_of(turn):
    """What the view says of a line before Enter: the value its turn prints,
    or the first sentence of its reason; None for anything else."""
    value = re.search(rb"The value of the expression is (.*)\n", turn)
    if value:
        return "= " + value.group(1).decode()
    reason = re.search(rb"\n(Missing [^.\n]*)\. Not a valid postfix expression\.\n", turn)
    return reason.group(1).decode() if reason else None


class LeftBehind:
    """What a line left behind on the screen: each check looks at the rows
    that scrolled off since the last one and at the screen."""

    def __init__(self, t):
        self.t = t
        self.checked = 0

    def problems(self, shown, note, prompt=-2, after=""):
        """No marks, no row that is `note`, and the row under the prompt
        line `prompt` (counted as a list index: -2 the one before the last)
        is `shown`, then `after` past the line's own trailing blanks, which
        the row shown does not tell."""
        scrollback = self.t.screen.scrollback
        rows = scrollback[self.checked:] + self.t.cells()
        self.checked = len(scrollback)
        texts = ["".join(cell.data for cell in row).rstrip() for row in rows]
        problems = []
        if any(marks(cell) for row in rows for cell in row):
            problems.append("attributes left")
        if note and note in (text.strip() for text in texts):
            problems.append("the note %r left" % note)
        prompts = [at for at, text in enumerate(texts) if text == PROMPT_TEXT]
        if len(prompts) < -prompt or not re.fullmatch(
                re.escape(shown) + (" *" + re.escape(after) if after else ""),
                texts[prompts[prompt] + 1]):
            problems.append("the line left is not %r" % (shown + after))
        return problems


def test_the_row_under_the_prompt_line_is_the_line_used(calc, seed, pytestconfig):
    rng = random.Random(seed)
    rounds = pytestconfig.getoption("rounds")
    shell = JobControlShell()
    try:
        # At an entry with colours, so that every line is drawn with its
        # view.
        with Screen(calc, 40, COLUMNS, env={"LANG": "C.UTF-8", "TERM": "xterm", "NO_COLOR": None},
                    child=shell.child) as t:
            shell.started()
            t.session.reader = shell.job
            play_rounds(t, shell, calc, rng, rounds, seed)
    finally:
        shell.close()


def play_rounds(t, shell, calc, rng, rounds, seed):
    s = t.session
    left = LeftBehind(t)
    shown = ""
    stops = 0
    for number in range(rounds):
        keys = round_keys(rng, shown)
        s.ready()
        # One key at a time, each drawn before the next comes: the
        # editor draws only what it has when nothing more is typed.
        for key in keys:
            s.type_read(key.encode(), settle=True)
        shown, under = line_shown(t)
        context = "seed %d, round %d, keys %r, the row shows %r" % (seed, number, keys, shown)
        turn = piped_turns(calc, [shown.encode()])[0]
        # The line on its row alone, but for its note (none for an empty
        # line, which the row does not tell from one of spaces), which says
        # what the turn says.
        note = note_of(turn)
        assert under[1:] == [""] * (len(under[1:])) and "".join(under[:1]).strip() in ("", note), (
            context + t.show_marked())
        ending = rng.random()
        if ending < 0.1:
            prompts = s.text().count(PROMPT)
            s.type(CTRL["C"])
            s.read_until(re.escape(PROMPT), prompts + 1)
            assert left.problems(shown, note, after="^C") == [], context + t.show_marked()
            continue
        if ending < 0.15:
            s.type(CTRL["Z"])
            assert shell.report() == b"stopped %d\n" % signal.SIGTSTP, context
            stops += 1
            # The shell's word under the line left; after fg, the line again.
            s.read_until(re.escape(b"[1]+  Stopped"), stops)
            assert left.problems(shown, note, prompt=-1) == [], context + t.show_marked()
            prompts = s.text().count(PROMPT)
            shell.go_on()
            s.read_until(re.escape(PROMPT), prompts + 1)
            s.ready()
        count = len(s.turns()) + 1
        s.type("\r")
        s.wait_turns(count)
        assert s.turns()[-1] == turn, context
        assert left.problems(shown, note) == [], context + t.show_marked()


# The widths the screen is resized to among the keys, and the keys and
# characters of those rounds: no blank, which a row's end would not show,
# and nothing double-width, which leaves a row's end blank.
RESIZE_WIDTHS = [20, 30, 45, 60, 79, 80, 81, 100, 120]
RESIZE_CHARACTERS = [c for c in CHARACTERS if c not in (" ", "漢")]
RESIZE_ROWS = 40


def is_prompt_part(row):
    return row != "" and row in PROMPT_TEXT


def problems_of_prompt_and_line(t):
    """What is wrong with the rows from the last prompt line on, which the
    last turn's row of stars (or nothing) goes before: the prompt line
    whole, wrapped or cut at a narrower width, on rows that go on through
    it, and under it the line on rows of the width, with nothing after
    them. The line (its rows joined) or None."""
    rows = t.rows()
    starts = [number for number, row in enumerate(rows) if row.startswith(PROMPT_TEXT[:4])]
    if not starts:
        return ["no prompt line"], None
    before = [row for row in rows[:starts[-1]] if row]
    if before and set(before[-1]) != {"*"}:
        return ["%r above the prompt line, not the turn's last row" % before[-1]], None
    after = rows[starts[-1]:]
    prompt = []
    while after and is_prompt_part(after[0]):
        prompt.append(after.pop(0))
    places = [PROMPT_TEXT.find(row) for row in prompt]
    if not prompt or places[0] != 0 or places != sorted(set(places)):
        return ["the prompt line not once: %r" % prompt], None
    columns = t.screen.columns
    # Each row of it as wide as the screen (but for a blank at its end),
    # except the one that ends it: where this terminal cut it, the screen
    # is no wider than it was then.
    ends = [place + len(row) for place, row in zip(places, prompt)]
    if any(len(row) < columns - 1 for row, end in zip(prompt, ends) if end < len(PROMPT_TEXT)):
        return ["the prompt line cut at a narrower width: %r" % prompt], None
    while after and not after[-1]:
        after.pop()
    if "" in after or any(len(row) != columns for row in after[:-1]):
        return ["the line not on rows %d wide under the prompt line: %r" % (columns, after)], None
    return [], "".join(after)


def test_after_every_resize_among_the_keys_the_prompt_line_and_the_line_are_shown_once(
        calc, seed, pytestconfig):
    rng = random.Random(seed)
    rounds = pytestconfig.getoption("rounds")
    with Screen(calc, RESIZE_ROWS, 80) as t:
        s = t.session
        shown = ""
        for number in range(rounds):
            keys = round_keys(rng, shown)
            keys = [rng.choice(RESIZE_CHARACTERS) if key in CHARACTERS else key for key in keys]
            for _ in range(rng.randint(0, 2)):
                keys.insert(rng.randint(0, len(keys)), rng.choice(RESIZE_WIDTHS))
            s.ready()
            done = []
            for key in keys:
                done.append(key)
                if isinstance(key, int):
                    t.resize(RESIZE_ROWS, key)
                    # Until the calculator has drawn the line again: it may
                    # hold what it draws for a while after a resize.
                    s.poll_until(lambda: waits_for_input(s.pid, untimed=True) and not
                                 select.select([s.fd], [], [], 0)[0], "the redraw")
                else:
                    s.type_read(key.encode(), settle=True, untimed=True)
                problems, line = problems_of_prompt_and_line(t)
                context = "seed %d, round %d, keys %r" % (seed, number, done)
                assert not problems, "%s: %s\n%s" % (context, "; ".join(problems), t.show())
            shown = line
            count = len(s.turns()) + 1
            s.type("\r")
            s.wait_turns(count)
            assert s.turns()[-1] == piped_turns(calc, [line.encode()])[0], context
