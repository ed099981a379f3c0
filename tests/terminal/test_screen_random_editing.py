"""What the screen shows is the line used: random editing keys (motion, kill,
yank, history, transposition) over characters that include é and 漢, then
Enter, and the row under the prompt line must show the text that the
calculator then takes, as a pipe bringing that row's text shows. The seed is
fresh on each run unless given (--seed), and printed with a failure."""

import random

import pytest

from pty_session import CTRL, DOWN, LEFT, RIGHT, UP, last_prompt_row, piped_turns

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
