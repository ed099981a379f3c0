"""Editing a line at the terminal: the keys that move, delete and recall, the
history of the lines used, and keys shaped like the terminal's report of
where its cursor is."""

import re

import pytest

from pty_session import (CTRL, DOWN, LEFT, NOTICE, PROMPT, RIGHT, UP, Session, infix_tokens,
                         piped_turns, set_size)


def test_up_arrow_recalls_the_last_line(calc):
    with Session(calc) as s:
        s.ready()
        s.type("1+2\r")
        s.read_until(r"The value of the expression is 3\n")
        s.read_until(PROMPT, 2)
        s.ready()
        s.type([UP, "\r"])
        s.read_until(r"The value of the expression is 3\n", 2)
        assert s.screen().count("[Token 2]=2\n") == 2, s.screen()


def test_a_key_typed_in_the_middle_of_the_line_goes_there(calc):
    with Session(calc) as s:
        s.ready()
        s.type(["12+3", LEFT, LEFT, "4", "\r"])
        s.read_until(r"The value of the expression is 127\n")
        listing = s.screen().split("Tokens of the infix expression\n", 1)[1]
    assert "[Token 0]=124\n[Token 1]=+\n[Token 2]=3\n\n" in listing, listing


def test_tab_is_part_of_the_line(calc):
    with Session(calc) as s:
        s.ready()
        s.type(["7\t-\t2", "\r"])
        s.read_until(r"The value of the expression is 5\n")


def key_name(keys):
    """`keys` as a person names them: Esc and Ctrl-X for control characters."""
    return re.sub("[\x00-\x1f]", lambda found: "Esc " if found.group() == "\x1b"
                  else "Ctrl-%s " % chr(ord(found.group()) + ord("@")), keys).strip()


KEY_CASES = [
    # (what, keys, tokens of the line entered)
    ("Right", ["13", LEFT, LEFT, RIGHT, "2"], ["123"]),
    ("Ctrl-B", ["13", CTRL["B"], "2"], ["123"]),
    ("Ctrl-F", ["13", CTRL["A"], CTRL["F"], "2"], ["123"]),
    ("Backspace", ["12", "\x7f", "3"], ["13"]),
    ("Ctrl-H", ["12", CTRL["H"], "3"], ["13"]),
    ("Delete", ["12+3", CTRL["A"], "\x1b[3~"], ["2", "+", "3"]),
    ("Ctrl-D inside a line", ["12+3", CTRL["A"], CTRL["D"]], ["2", "+", "3"]),
    ("Ctrl-K", ["12+3", LEFT, LEFT, CTRL["K"]], ["12"]),
    ("Ctrl-U", ["12+3", LEFT, LEFT, CTRL["U"], "4"], ["4"]),
    # Ctrl-@ sends a NUL byte; what follows it in the same read is kept.
    ("Ctrl-@", ["12", "\x00", " "], ["12"]),
] + [
    ("Home " + key_name(key), ["2+3", key, "1"], ["12", "+", "3"])
    for key in [CTRL["A"], "\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"]
] + [
    ("End " + key_name(key), ["2+3", CTRL["A"], key, "4"], ["2", "+", "34"])
    for key in [CTRL["E"], "\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"]
] + [
    ("word back " + key_name(key), ["12+34", key, "5"], ["12", "+", "534"])
    for key in ["\x1b[1;5D", "\x1b[1;3D", "\x1bOd", "\x1b\x1b[D", "\x1bb"]
] + [
    ("word forward " + key_name(key), ["12+34", CTRL["A"], key, "5"], ["125", "+", "34"])
    for key in ["\x1b[1;5C", "\x1b[1;3C", "\x1bOc", "\x1b\x1b[C", "\x1bf"]
]


@pytest.mark.parametrize("keys, expected", [case[1:] for case in KEY_CASES],
                         ids=[case[0] for case in KEY_CASES])
def test_key_edits_where_it_should(calc, keys, expected):
    with Session(calc) as s:
        s.enter(*keys)
        assert infix_tokens(s.turns()[-1]) == expected


def test_history_recalls_the_lines_used(calc):
    """Up and Down, Ctrl-P and Ctrl-N go through the lines used, a long one as
    the first 119 characters that were used of it, which are then a line of
    their own, without the notice."""
    long_line = "9+" * 70
    steps = [
        ([long_line], ["9", "+"] * 59 + ["9"], True),
        (["1+2"], ["1", "+", "2"], False),
        (["3*4"], ["3", "*", "4"], False),
        ([UP, UP, DOWN], ["3", "*", "4"], False),
        ([CTRL["P"], CTRL["P"], CTRL["P"]], ["9", "+"] * 59 + ["9"], False),
        ([CTRL["P"], CTRL["P"], CTRL["P"], CTRL["N"]], ["3", "*", "4"], False),
    ]
    seen = []
    with Session(calc) as s:
        for keys, _, _ in steps:
            s.enter(*keys)
            turn = s.turns()[-1]
            seen.append((key_name("".join(keys))[:40], infix_tokens(turn), turn.startswith(NOTICE)))
    assert seen == [(key_name("".join(keys))[:40], expected, notice)
                    for keys, expected, notice in steps]


def test_a_change_of_height_alone_draws_nothing(calc):
    """The terminal's height changes, not its width: the line stays as it
    is drawn, and what is typed next is all the terminal is sent."""
    with Session(calc) as s:
        s.ready()
        s.type("1+")
        s.read_until(re.escape(PROMPT) + rb"\n1\+$")
        shown = len(s.seen)
        # The calculator is sent SIGWINCH before the key comes.
        set_size(s.fd, 30, 80)
        s.type("2")
        s.wait_for(lambda: b"2" in s.seen[shown:], "the key echoed")
        sent = s.seen[shown:]
    assert sent == b"2", "after the change of height the terminal was sent %r" % sent


# --- Keys shaped like the terminal's report of where its cursor is ---------------------------------

def resize_unanswered(session):
    """Types a line of 100 characters at a terminal 60 columns wide and makes
    it 45 wide: the line takes two rows before and three after, so where the
    terminal has left the cursor tells how to draw it again and the editor
    asks. This terminal never answers: waits until the editor has given up
    and drawn the prompt line again. The line typed."""
    text = ("12+" * 34)[:100]
    session.ready()
    session.type_read(text.encode())
    prompts = session.text().count(PROMPT)
    set_size(session.fd, 24, 45)
    session.wait_for(lambda: session.text().count(PROMPT) > prompts, "the prompt line drawn again")
    return text


def test_a_cursor_report_is_dropped_only_when_one_is_owed(calc):
    """Keys shaped like the terminal's report of where its cursor is
    (ESC [ row ; column R) are edited as the same keys ending in another
    letter would be, unless the editor has asked where the cursor is and no
    answer has come yet. This terminal never answers: the editor asks after
    a resize, gives up waiting, and the answer that comes late, in two reads,
    is dropped; after it the same keys are keys again."""
    report_keys = "\x1b[24;1R3"
    with Session(calc, columns=60) as s:
        s.enter(report_keys)
        s.enter(report_keys.replace("R", "S"))
        text = resize_unanswered(s)
        # Digits typed, then the answer cut off after a digit, in a read of
        # its own: just past it the editor's buffer still holds digits, the
        # ones read before.
        s.type_read(b"9999")
        s.type_read(b"\x1b[2")
        s.type("4;1R\r")
        s.wait_turns(3)
        s.enter(report_keys)
        turns = s.turns()
    tokens = [infix_tokens(turn) for turn in turns]
    assert {
        "keys like a report": tokens[0],
        "the line with the late answer": turns[2:3],
        "keys like a report after the late answer": tokens[3],
    } == {
        "keys like a report": [t.replace("S", "R") for t in tokens[1]],
        "the line with the late answer": piped_turns(calc, [(text + "9999").encode()]),
        "keys like a report after the late answer": tokens[0],
    }


def test_a_long_unfinished_report_is_keys(calc):
    """While a report of where the cursor is is owed, keys that could still
    become one are held back, but not beyond what the editor can hold: an
    Escape, [ and hundreds of digits are then keys as they would be at any
    other time, and the session goes on."""
    keys = "\x1b[" + "1" * 300
    with Session(calc, columns=60) as s:
        s.enter(keys)
        resize_unanswered(s)
        s.enter(CTRL["U"], keys)
        turns = s.turns()
    assert turns[1:] == turns[:1]
