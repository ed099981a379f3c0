"""Editing a line at the terminal: the keys that move, delete and recall, the
history of the lines used and its search, and the keys the editor does not
know, among them keys shaped like the terminal's report of where its cursor
is."""

import re

import pytest

from pty_session import (CTRL, DOWN, LEFT, NOTICE, PROMPT, RIGHT, UP, Session, infix_tokens,
                         piped_turns, set_size, value_of)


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
    # (what, keys, tokens of the line entered): the line GNU readline's
    # emacs mode gives for the same keys, where it has them.
    ("Right", ["13", LEFT, LEFT, RIGHT, "2"], ["123"]),
    ("Ctrl-B", ["13", CTRL["B"], "2"], ["123"]),
    ("Ctrl-F", ["13", CTRL["A"], CTRL["F"], "2"], ["123"]),
    ("Backspace", ["12", "\x7f", "3"], ["13"]),
    ("Ctrl-H", ["12", CTRL["H"], "3"], ["13"]),
    ("Delete", ["12+3", CTRL["A"], "\x1b[3~"], ["2", "+", "3"]),
    ("Ctrl-D inside a line", ["12+3", CTRL["A"], CTRL["D"]], ["2", "+", "3"]),
    ("Ctrl-K", ["12+3", LEFT, LEFT, CTRL["K"]], ["12"]),
    # Ctrl-U kills back to the start, Ctrl-W back to white space.
    ("Ctrl-U", ["12+34", LEFT, LEFT, CTRL["U"]], ["34"]),
    ("Ctrl-W", ["12 +34", CTRL["W"]], ["12"]),
    ("Ctrl-W then Ctrl-Y at the start", ["12 +34", CTRL["W"], CTRL["A"], CTRL["Y"]], ["+", "3412"]),
    ("Ctrl-K then Ctrl-Y", ["12+34", LEFT, LEFT, CTRL["K"], "*", CTRL["Y"]], ["12", "+", "*", "34"]),
    ("Ctrl-T", ["3-12", CTRL["T"]], ["3", "-", "21"]),
    # A word is letters and digits: operators and points part words.
    ("Alt-Backspace kills a word", ["12*34", "\x1b\x7f"], ["12", "*"]),
    ("Alt-D kills a word", ["12*34", CTRL["A"], "\x1bd"], ["*", "34"]),
    ("Alt-B goes back a word", ["12*34", "\x1bb", "5"], ["12", "*", "534"]),
    ("Alt-F stops at a point", ["1.5-2", CTRL["A"], "\x1bf", "9"], ["19.5", "-", "2"]),
    ("Alt-T swaps two words", ["12+34", "\x1bt"], ["34", "+", "12"]),
    ("Alt-U capitalises a word", ["ab*cd", CTRL["A"], "\x1bu"], ["AB", "*", "cd"]),
    # Undo: characters typed in a row are one step, a move starts another.
    ("Ctrl-_ undoes the characters typed", ["12+3", "\x1f", "7"], ["7"]),
    ("Ctrl-_ undoes what was typed after a move", ["12+3", LEFT, "5", "\x1f"], ["12", "+", "3"]),
    ("Ctrl-_ undoes a kill", ["12+34", CTRL["W"], "\x1f"], ["12", "+", "34"]),
    ("Ctrl-X Ctrl-U undoes", ["12+3", LEFT, "5", "\x18\x15"], ["12", "+", "3"]),
    # The kill ring: Alt-Y after a yank puts the kill before in its place,
    # and kills in a row are one, Alt keys among them (as bash's readline;
    # python3's ends the run at the Escape of an Alt key).
    ("Alt-Y yanks the kill before", ["1+2", CTRL["U"], "3*4", CTRL["U"], CTRL["Y"], "\x1by"],
     ["1", "+", "2"]),
    ("kills in a row are yanked as one", ["1+2 3*4", CTRL["W"], CTRL["W"], "5", CTRL["Y"]],
     ["51", "+", "2", "3", "*", "4"]),
    ("an Alt kill after a kill is yanked with it", ["1+2 3*4", CTRL["W"], "\x1b\x7f", "5", CTRL["Y"]],
     ["1", "+", "52", "3", "*", "4"]),
    # Ctrl-@ sends a NUL byte; what follows it in the same read is kept.
    ("Ctrl-@", ["12", "\x00", "3"], ["123"]),
    # Ctrl-V puts the next key in as it is, but not one that would end the
    # line on the screen.
    ("Ctrl-V Ctrl-J", ["1+2", "\x16\n", "5"], ["1", "+", "25"]),
    ("Ctrl-V Ctrl-M", ["1+2", "\x16\r", "5"], ["1", "+", "25"]),
    ("Ctrl-V Tab", ["1+2", "\x16\t", "5"], ["1", "+", "2", "5"]),
    # Alt-X is no command line that takes the line away.
    ("Alt-X", ["12+3", "\x1bx", "4"], ["12", "+", "34"]),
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
] + [
    # Ctrl-Delete, Alt-Delete and Alt-D.
    ("word deleted forward " + key_name(key), ["12+34", CTRL["A"], key], ["+", "34"])
    for key in ["\x1b[3;5~", "\x1b[3;3~", "\x1bd"]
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


def test_the_history_keeps_the_last_1000_lines(calc):
    """Of 1001 lines used, Up goes back as far as the second."""
    with Session(calc) as s:
        s.ready()
        s.type("".join("1+%d\r" % number for number in range(1001)))
        s.wait_turns(1001)
        s.enter(UP * 1001)
        assert value_of(s.turns()[-1]) == "2"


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


HISTORY = ("1+2", "3*4", "1-5")

PREFIX_CASES = [
    # (keys, the value of the line entered), the lines used before being
    # those of HISTORY.
    (["1", "\x1bp"], "-4"),
    (["1", "\x1bp", "\x1bp"], "3"),
    (["1", "\x1bp", "\x1bp", "\x1bn"], "-4"),
    (["3", "\x1bp"], "12"),
]


@pytest.mark.parametrize("keys, value", PREFIX_CASES, ids=[key_name("".join(case[0]))
                                                           for case in PREFIX_CASES])
def test_esc_p_and_esc_n_recall_the_lines_that_begin_with_what_is_typed(calc, keys, value):
    """Esc-p goes back to the last line used that begins with what is typed,
    Esc-n forward again."""
    with Session(calc) as s:
        for line in HISTORY:
            s.enter(line)
        s.enter(*keys)
        assert value_of(s.turns()[-1]) == value


SEARCH_CASES = [
    # (what, keys after Ctrl-R, the value of the line entered), the lines
    # used before being those of HISTORY. A search for 4 finds 3*4, with the
    # cursor on the 4; one for 2 finds 1+2, on the 2.
    ("Enter", ["3", "\r"], "12"),
    ("Home", ["3", "\x1b[H", "2\r"], "92"),
    ("End", ["2", "\x1bOF", "0\r"], "21"),
    ("Left", ["4", "\x1b[D", "0\r"], "120"),
    ("Right", ["2", "\x1b[C", "5\r"], "26"),
    ("Up", ["4", "\x1b[A", "\r"], "3"),
    ("Down", ["4", "\x1bOB", "\r"], "-4"),
    ("Ctrl-Left", ["4", "\x1b[1;5D", "9\r"], "372"),
    ("Alt-B", ["4", "\x1bb", "9\r"], "372"),
    ("Ctrl-E", ["2", CTRL["E"], "0\r"], "21"),
    ("a key the editor does not know", ["3", "\x1b[5~", "\r"], "12"),
]


@pytest.mark.parametrize("keys, value", [case[1:] for case in SEARCH_CASES],
                         ids=[case[0] for case in SEARCH_CASES])
def test_a_key_ends_the_search_on_the_line_found_and_acts_there(calc, keys, value):
    """In a search of the lines used (Ctrl-R), a cursor key, or a key with
    Alt, ends the search on the line found and then acts on it, as in the
    shells; Enter enters the line found."""
    with Session(calc) as s:
        for line in HISTORY:
            s.enter(line)
        s.ready()
        s.type(CTRL["R"], *keys)
        s.wait_turns(len(HISTORY) + 1)
        assert value_of(s.turns()[-1]) == value


# Keys that terminals send as escape sequences and that the editor does not
# know: Insert, Page Up and Page Down, function keys in their xterm, VT220,
# rxvt and Linux console forms, keys with Shift, and a key with Alt.
UNKNOWN_KEYS = ["\x1b[2~", "\x1b[5~", "\x1b[6~", "\x1bOP", "\x1b[11~", "\x1b[15~", "\x1b[24~",
                "\x1b[1;2P", "\x1b[[A", "\x1b[1;2A", "\x1b[5;5~", "\x1b\x1b[5~", "\x1b[200~"]


@pytest.mark.parametrize("key", UNKNOWN_KEYS, ids=key_name)
def test_a_key_the_editor_does_not_know_does_nothing(calc, key):
    with Session(calc) as s:
        s.enter("12+3", key, "4")
        assert infix_tokens(s.turns()[-1]) == ["12", "+", "34"]


# --- Keys shaped like the terminal's report of where its cursor is ---------------------------------

def resize_unanswered(session):
    """Types a line of 100 characters at a terminal 60 columns wide and makes
    it 45 wide: the line takes two rows before and three after, so where the
    terminal has left the cursor tells how to draw it again and the editor
    asks. This terminal never answers: waits until the editor has given up
    and drawn the prompt line again. The line typed."""
    text = ("12+" * 34)[:100]
    session.ready()
    # Drawn, so that the resize finds the line on the screen.
    session.type_read(text.encode(), settle=True)
    prompts = session.text().count(PROMPT)
    set_size(session.fd, 24, 45)
    session.wait_for(lambda: session.text().count(PROMPT) > prompts, "the prompt line drawn again")
    return text


def test_keys_shaped_like_a_cursor_report_do_nothing_and_a_late_one_is_dropped(calc):
    """Keys shaped like the terminal's report of where its cursor is
    (ESC [ row ; column R, as Shift-F3 is sent) are keys the editor does not
    know, as the same keys ending in another letter are. This terminal never
    answers: the editor asks after a resize, gives up waiting, and the answer
    that comes late, in two reads, is dropped; the keys around it are kept."""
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
        "the same keys ending in S": tokens[1],
        "the line with the late answer": turns[2:3],
        "keys like a report after the late answer": tokens[3],
    } == {
        "keys like a report": ["3"],
        "the same keys ending in S": ["3"],
        "the line with the late answer": piped_turns(calc, [(text + "9999").encode()]),
        "keys like a report after the late answer": ["3"],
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


def last_row(written):
    """The last row that `written` leaves on a terminal, where it holds
    nothing but text, carriage returns and newlines."""
    row = []
    column = 0
    for byte in written.split(b"\n")[-1]:
        if byte == ord("\r"):
            column = 0
            continue
        row[column:column + 1] = [byte]
        column += 1
    return bytes(row)


def test_a_terminal_without_a_size_has_the_width_of_its_entry(calc):
    """A pseudo-terminal whose size nobody set (0 rows, 0 columns): the line
    is laid out as wide as the terminal's entry in the database says (132
    for screen-w), its first row ending after 132 characters; with no entry,
    80 wide, on one row scrolled sideways."""
    text = ("12+" * 50)[:150]
    with Session(calc, env={"LANG": "C.UTF-8", "TERM": "screen-w-plain"}, rows=0, columns=0) as s:
        s.ready()
        s.type_read(text.encode(), settle=True)
        shown = s.seen.rsplit(PROMPT, 1)[1]
        s.enter()
    assert shown == b"\r\n" + text[:132].encode() + b" \r" + text[132:].encode()

    text = text[:80]
    with Session(calc, env={"LANG": "C.UTF-8", "TERM": "no-such-terminal"}, rows=0, columns=0) as s:
        s.ready()
        s.type_read(text.encode(), settle=True)
        shown = s.seen.rsplit(PROMPT, 1)[1]
        s.enter()
        value = value_of(s.turns()[-1])
    # The end of the line and the cursor after it, in the last column but one.
    assert last_row(shown) == text[80 - 78:].encode()
    assert value == str(eval(text))
