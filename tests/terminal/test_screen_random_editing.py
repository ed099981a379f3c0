"""What the screen shows is the line used: random editing keys (motion, kill,
yank, history, transposition) over characters that include é and 漢, then
Enter, and the row under the prompt line must show the text that the
calculator then takes, as a pipe bringing that row's text shows. The seed is
fresh on each run unless given (--seed), and printed with a failure."""

import random
import select

import pytest

from pty_session import (CTRL, DOWN, LEFT, PROMPT_TEXT, RIGHT, UP, last_prompt_row, piped_turns,
                         waits_for_input)

pytest.importorskip("pyte")
from pyte_screen import Screen  # noqa: E402  (needs pyte)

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
    """The row under the last prompt line, and whether the line is on that
    row alone."""
    rows = t.rows()
    prompt = last_prompt_row(rows)
    assert prompt is not None, t.show()
    return rows[prompt + 1], not any(rows[prompt + 2:])


def test_the_row_under_the_prompt_line_is_the_line_used(calc, seed, pytestconfig):
    rng = random.Random(seed)
    rounds = pytestconfig.getoption("rounds")
    with Screen(calc, 40, COLUMNS) as t:
        s = t.session
        shown = ""
        for number in range(rounds):
            keys = round_keys(rng, shown)
            s.ready()
            # One key at a time, each drawn before the next comes: the
            # editor draws only what it has when nothing more is typed.
            for key in keys:
                s.type_read(key.encode(), settle=True)
            shown, alone = line_shown(t)
            context = "seed %d, round %d, keys %r, the row shows %r" % (seed, number, keys, shown)
            assert alone, context
            count = len(s.turns()) + 1
            s.type("\r")
            s.wait_turns(count)
            assert s.turns()[-1] == piped_turns(calc, [shown.encode()])[0], context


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
                    # Until the calculator has drawn the line again.
                    s.poll_until(lambda: waits_for_input(s.pid) and not
                                 select.select([s.fd], [], [], 0)[0], "the redraw")
                else:
                    s.type_read(key.encode(), settle=True)
                problems, line = problems_of_prompt_and_line(t)
                context = "seed %d, round %d, keys %r" % (seed, number, done)
                assert not problems, "%s: %s\n%s" % (context, "; ".join(problems), t.show())
            shown = line
            count = len(s.turns()) + 1
            s.type("\r")
            s.wait_turns(count)
            assert s.turns()[-1] == piped_turns(calc, [line.encode()])[0], context
