"""Bytes and characters at the editor: in each locale the bytes typed are the
bytes used, as through a pipe; a character is whole however its bytes come;
one the locale cannot encode is left out; and lines are cut after 119
characters, also through a character."""

import re

import pytest

from pty_session import LEFT, NOTICE, PROMPT, UP, Session, infix_tokens, piped_turns

# The Latin-1 locale is made for the tests (the latin1_locale fixture).
LATIN1 = "Latin-1"

BYTES_CASES = [
    # (what, locale, line, its token 1 by the tokenizer's rules, what the
    #  editor shows of the line: a byte that is no character as \U+DCxx)
    ("C.UTF-8", {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}, "2é+3".encode(), "é+".encode(),
     "2é+3".encode()),
    ("the C locale", {"LC_ALL": "C"}, "2é+3".encode(), "é+".encode(), "2é+3".encode()),
    ("two characters of two bytes", {"LANG": "C.UTF-8"}, "2é+3é".encode(), "é+".encode(),
     "2é+3é".encode()),
    ("a Latin-1 byte in C.UTF-8", {"LANG": "C.UTF-8"}, b"2\xe9+3", b"\xe9+", b"2\\U+DCE9+3"),
    ("the byte 0xFF in C.UTF-8", {"LANG": "C.UTF-8"}, b"2\xff+3", b"\xff+", b"2\\U+DCFF+3"),
    # The terminal's own encoding, neither ASCII nor UTF-8, is kept.
    ("a Latin-1 locale", LATIN1, b"2\xe9+3", b"\xe9+", b"2\xe9+3"),
]


@pytest.mark.parametrize("env, line, token, shown", [case[1:] for case in BYTES_CASES],
                         ids=[case[0] for case in BYTES_CASES])
def test_typed_bytes_are_the_bytes_used(calc, request, env, line, token, shown):
    """A line typed at the editor makes the turn that the same bytes make
    through a pipe, in a UTF-8 locale and in the "C" one, and a byte that is
    no character of the locale (é in Latin-1) is kept too."""
    if env == LATIN1:
        env = request.getfixturevalue("latin1_locale")
    with Session(calc, env) as s:
        s.ready()
        s.type_bytes(line)
        s.read_until(re.escape(PROMPT + b"\n" + shown) + b"$")
        s.type("\r")
        s.wait_for(lambda: len(s.turns()) == 1, "a turn")
        turns = s.turns()
    assert turns == piped_turns(calc, [line])
    assert b"\n[Token 1]=" + token + b"\n" in turns[0]


def test_a_character_read_in_pieces_is_whole(calc):
    """A character whose bytes come in two or three reads is that character
    in the line, as if its bytes had come at once."""
    lines = [[b"2\xc3", b"\xa9+3"], [b"4\xe2", b"\x82", b"\xac+5"]]
    with Session(calc) as s:
        for count, pieces in enumerate(lines, 1):
            s.ready()
            for piece in pieces[:-1]:
                s.type_read(piece)
            s.type_bytes(pieces[-1] + b"\r")
            s.wait_turns(count)
        turns = s.turns()
    assert turns == piped_turns(calc, [b"".join(pieces) for pieces in lines])


def test_a_letter_without_a_capital_in_the_locale_is_kept_as_typed(calc, latin1_locale):
    """In ISO-8859-1 y with diaeresis and the micro sign have no capitals:
    Alt-U (upcase-word) leaves them as they are, as GNU readline does, and
    the line used is the bytes typed; the history recalls it so."""
    typed = b"1+2" + b"\xff\xb5" * 20 + b"+3"
    with Session(calc, latin1_locale) as s:
        s.ready()
        s.type_bytes(typed)
        s.type(LEFT * 42, "\x1bu")
        s.enter()
        s.enter(UP)
        turns = s.turns()
    assert turns == piped_turns(calc, [typed] * 2), \
        "the turns:\n%s" % b"".join(turns).decode("latin-1")


def test_lines_are_cut_after_119_characters(calc):
    """Lines of 119, 120 and 121 characters, and a short one after them: the
    same turns as through a pipe; only the two longer ones have the notice."""
    pattern = b"1+2*34-5/67+"
    lines = [(pattern * 11)[:length] for length in (119, 120, 121)] + [b"8"]
    with Session(calc) as s:
        for line in lines:
            s.enter(line.decode())
        turns = s.turns()
    assert turns == piped_turns(calc, lines)
    tokens = [infix_tokens(turn) for turn in turns]
    assert {
        "notices": [turn.startswith(NOTICE) for turn in turns],
        "last token of the 119-character line": tokens[0][-1],
        "the longer lines": tokens[1:3],
        "the short line": tokens[3],
    } == {
        "notices": [False, True, True, False],
        "last token of the 119-character line": "67",
        "the longer lines": tokens[:1] * 2,
        "the short line": ["8"],
    }


def test_history_keeps_the_bytes_used_of_a_cut_character(calc):
    """Of a character cut through by the limit of 119 bytes (after its first
    byte of two, after two of three) the history keeps the bytes used:
    recalled, the line is those 119 bytes, a line of its own without the
    notice. A line of one character is recalled too."""
    cut_after_one = "1+" * 59 + "é"
    cut_after_two = "1+" * 58 + "1€"
    used = [cut_after_one.encode()[:119], cut_after_two.encode()[:119]]
    with Session(calc) as s:
        for line in (cut_after_one, cut_after_two, "7"):
            s.enter(line)
            s.enter(UP)
        turns = s.turns()
    lines = [cut_after_one.encode(), used[0], cut_after_two.encode(), used[1], b"7", b"7"]
    assert turns == piped_turns(calc, lines)
    assert [turn.startswith(NOTICE) for turn in turns] == [True, False, True, False, False, False]
