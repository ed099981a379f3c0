"""Keys as a person at a terminal meets them, each as GNU readline's emacs
mode takes it with no inputrc: on a terminal the database has no entry for,
with characters from U+0080 up, with Ctrl-Space, with pasted CRLF lines and
on a recalled line (words, undo and the kill ring are rows of the key table
of test_editing_keys_and_history.py). Each expected line is the one
python3's input() gives on GNU readline 8.2 at a pseudo-terminal
(LANG=C.UTF-8, INPUTRC=/dev/null) for the same keys, each key taken alone;
the calculator gets each line's keys in one write."""

import subprocess
import time

import pytest

from pty_session import (CTRL, DOWN, LEFT, UP, Session, infix_tokens, piped_turns, send_ctrl_d,
                         value_of)

BACKSPACE = "\x7f"
CTRL_SPACE = "\x00"


def test_a_terminal_without_an_entry_edits_the_line_and_ctrl_d_ends(calc):
    """TERM=emacs, which the terminal database does not know: the keys still
    edit (readline: 125+3), and Ctrl-D at the empty line ends the run."""
    with Session(calc, env={"LANG": "C.UTF-8", "TERM": "emacs"}) as s:
        s.enter("12+3", LEFT, LEFT, "4", BACKSPACE, "5")
        tokens = infix_tokens(s.turns()[-1])
        status = send_ctrl_d(s)
    assert (tokens, status) == (["125", "+", "3"], 0)


# Characters whose low byte is a key of the search: Backspace, Ctrl-R, Ctrl-G.
@pytest.mark.parametrize("character", ["\u0108", "\u0112", "\u0107"],
                         ids=["U+0108", "U+0112", "U+0107"])
def test_ctrl_r_searches_for_a_character_past_latin_1(calc, character):
    found = "7+%s1" % character
    with Session(calc) as s:
        s.enter(found)
        s.enter("3*4")
        s.enter(CTRL["R"], character)
        turn = s.turns()[-1]
    assert turn == piped_turns(calc, [found.encode()])[0]


def test_every_character_from_u0080_to_u009f_is_text(calc):
    """Typed between 1 and 2, each is in the line used: none is a Meta key."""
    lines = ["1%s2" % chr(code) for code in range(0x80, 0xA0)]
    with Session(calc) as s:
        for line in lines:
            s.enter(line)
        turns = s.turns()
    expected = piped_turns(calc, [line.encode() for line in lines])
    missing = ["U+%04X" % ord(line[1]) for line, turn, piped in zip(lines, turns, expected)
               if turn != piped]
    assert missing == []


# Bytes typed in one write, then a line of its own whose turn ends the wait:
# the values of the turns that run.
TYPED_CASES = [
    # Ctrl-Space sets the mark and inserts nothing: Enter still ends the line.
    ("Ctrl-Space then Enter", "1+2" + CTRL_SPACE + "\r", ["3"]),
    # A CR and the LF after it are one Enter, as through a pipe.
    ("a paste of CRLF lines", "1+2\r\n3*4\r\n", ["3", "12"]),
]


@pytest.mark.parametrize("typed, values", [case[1:] for case in TYPED_CASES],
                         ids=[case[0] for case in TYPED_CASES])
def test_typed_bytes_run_the_turns_of_their_lines(calc, typed, values):
    with Session(calc) as s:
        s.ready()
        s.type(typed, "7*6\r")
        s.wait_for(lambda: any(value_of(turn) == "42" for turn in s.turns()), "the turn of 7*6")
        seen = [value_of(turn) for turn in s.turns()]
    assert seen == values + ["42"]


# Lines entered after 1+2 and 3*4, each its keys: the value of the last.
HISTORY_CASES = [
    # The edit of a recalled line is kept while the history is walked.
    ("Up, an edit, Up, Down", [[UP, "5", UP, DOWN]], "135"),
    # Alt-R gives back the recalled line as it was.
    ("Up, an edit, Alt-R", [[UP, "5", "\x1br"]], "12"),
    # Typing goes on on a recalled line that was left and came back to: the
    # calculator keeps all of it. (GNU readline 8.2 gives 3*45 here: leaving
    # the line again keeps its edits only where its undo list has a step of
    # its own since the last time, and the 6 joined the 5's.)
    ("Up, an edit, Up, Down, more typing, Up, Down", [[UP, "5", UP, DOWN, "6", UP, DOWN]], "1368"),
]


@pytest.mark.parametrize("lines, value", [case[1:] for case in HISTORY_CASES],
                         ids=[case[0] for case in HISTORY_CASES])
def test_a_recalled_line_keeps_its_edits_as_readline_keeps_them(calc, lines, value):
    with Session(calc) as s:
        s.enter("1+2")
        s.enter("3*4")
        for keys in lines:
            s.enter(*keys)
        assert value_of(s.turns()[-1]) == value


# The terminal's characters changed with stty before the calculator starts:
# its erase, kill, word-erase and literal-next characters are bound as
# readline binds them, and Ctrl-C, no longer the interrupt character, is a
# key readline binds to nothing. Each line is python3's input()'s under the
# same stty.
STTY_CASES = [
    ("werase ^T: Ctrl-T erases a word", "werase ^T", "1+2 34" + CTRL["T"] + "5", "1+2 5"),
    ("lnext ^B: Ctrl-B puts the next key in", "lnext ^B", "1+" + CTRL["B"] + "2", "1+2"),
    ("erase ^A: Ctrl-A deletes backward", "erase ^A", "123" + CTRL["A"] + "+1", "12+1"),
    ("kill ^A: Ctrl-A kills back to the start", "kill ^A",
     "7+12" + CTRL["B"] + CTRL["A"] + "3", "32"),
    ("intr ^G: Ctrl-C does nothing", "intr ^G", "12" + CTRL["C"] + "3", "123"),
]


@pytest.mark.parametrize("stty, keys, line", [case[1:] for case in STTY_CASES],
                         ids=[case[0] for case in STTY_CASES])
def test_the_terminals_editing_characters_are_bound_as_readline_binds_them(calc, stty, keys,
                                                                            line):
    def set_terminal(_, env):
        subprocess.run(["stty"] + stty.split(), check=True)

    with Session(calc, child=set_terminal) as s:
        s.enter(keys)
        turn = s.turns()[-1]
    assert turn == piped_turns(calc, [line.encode()])[0]


ESCAPE = "\x1b"
# A pause longer than any the editor waits for the rest of a key.
PAUSE = 0.7

# Keys typed with pauses between them (PAUSE where one comes), after the
# history line `12+34`: the line entered. Escape is the Meta prefix of the
# key after it however long the pause, and a key's sequence waits for its
# rest; in a search Escape ends the search once it has waited.
PAUSED_CASES = [
    ("Escape, a pause, b: Alt-B; Escape, a pause, Backspace: Alt-Backspace",
     ["12 34", ESCAPE, PAUSE, "b", "X", ESCAPE, PAUSE, BACKSPACE, "Y"], "12 Y34"),
    ("Escape, a pause, Enter: Alt-Enter, which enters nothing",
     ["12", ESCAPE, PAUSE, "\r", PAUSE, "3"], "123"),
    ("Escape twice, with pauses", ["12", ESCAPE, PAUSE, ESCAPE, PAUSE, "3"], "123"),
    ("Escape, a pause, [ D: Left", ["12", ESCAPE, PAUSE, "[D", "3"], "132"),
    ("Ctrl-Left in two parts", ["12 34", ESCAPE + "[1;", PAUSE, "5D", "5"], "12 534"),
    ("Ctrl-R 3, Escape, a pause: the search ends there",
     [CTRL["R"], "3", ESCAPE, PAUSE, "5"], "12+534"),
]


@pytest.mark.parametrize("parts, line", [case[1:] for case in PAUSED_CASES],
                         ids=[case[0] for case in PAUSED_CASES])
def test_escape_prefixes_the_key_after_it_whatever_the_pause(calc, parts, line):
    with Session(calc) as s:
        s.enter("12+34")
        for part in parts:
            if isinstance(part, float):
                # The pause is part of what is typed.
                time.sleep(part)
            else:
                s.type(part)
        s.enter()
        turn = s.turns()[-1]
    assert turn == piped_turns(calc, [line.encode()])[0]
