"""Keys typed, or pasted, while the calculator prints the turns of lines typed
before: the editor reads them when it reads the next line, each line shown
once under its own prompt line and nowhere else, and a Ctrl-D among them
ends the run after the lines before it. The terminal's interrupt and quit
characters among them act when they are read: the lines typed before them
that have not run yet are dropped, as the terminal's own flush drops them."""

import os
import re
import signal
import termios
import threading
import time

import pytest

from pty_session import CTRL, CTRL_D, PROMPT, Session, piped_output, value_of


def shown_with_lines(calc, lines):
    """What the terminal shows when `lines` are typed at the editor one by
    one, then Ctrl-D: what a pipe gets, with each line under its prompt line
    as the editor draws it, and the row the editor leaves after the last
    prompt line."""
    piped = piped_output(calc, lines)
    pieces = piped.split(PROMPT + b"\n")
    assert len(pieces) == len(lines) + 2
    shown = pieces[0]
    for line, piece in zip(lines, pieces[1:]):
        shown += PROMPT + b"\n" + line + b"\n" + piece
    return shown + PROMPT + b"\n\n"


def typed_at_once(calc, lines):
    """The session in which `lines` and then Ctrl-D were typed in one go, and
    its exit status."""
    with Session(calc) as s:
        s.ready()
        s.type_bytes(b"".join(line + b"\r" for line in lines) + CTRL_D.encode())
        return s, s.exit_status()


def test_lines_and_ctrl_d_typed_at_once_all_run_and_then_the_run_ends(calc):
    lines = [b"%d+2" % count for count in range(60)]
    s, status = typed_at_once(calc, lines)
    assert status == 0
    assert len(s.turns()) == len(lines)


def test_a_pasted_block_shows_each_line_under_its_prompt_and_nowhere_else(calc):
    lines = [b"%d*(3-1)" % count for count in range(600)]
    s, status = typed_at_once(calc, lines)
    assert status == 0
    assert s.text() == shown_with_lines(calc, lines)


def test_keys_typed_during_a_turn_wait_for_the_next_line(calc):
    """Typed while a turn prints, after the line that starts it: shown
    under the next prompt line, not inside the turn."""
    with Session(calc) as s:
        s.ready()
        s.type_bytes(b"7*6\r" + b"5")
        s.read_until(PROMPT + b"\n5$")
        s.type_bytes(b"+1\r")
        s.wait_turns(2)
        s.type(CTRL_D)
        status = s.exit_status()
    assert status == 0
    assert s.text() == shown_with_lines(calc, [b"7*6", b"5+1"])


PASTED = 20000


def type_in_background(session, data):
    """Types `data` from a thread of its own, as fast as the terminal takes
    it, while this one reads what the calculator writes; the thread."""
    def write_all():
        written = 0
        while written < len(data):
            written += os.write(session.fd, data[written:])

    writer = threading.Thread(target=write_all)
    writer.start()
    return writer


@pytest.mark.parametrize("key", [CTRL["C"], CTRL["\\"]], ids=["Ctrl-C", "Ctrl-\\"])
def test_a_signal_key_after_a_long_paste_acts_when_it_is_read(calc, key):
    """A paste of 20,000 lines and then Ctrl-C, or Ctrl-\\: the key acts as
    soon as the editor reads it, not after the turns of every line before
    it, which are dropped. Ctrl-C shows a fresh prompt line and the session
    goes on; Ctrl-\\ ends the run as SIGQUIT does, the terminal's modes as
    found."""
    interrupt = key == CTRL["C"]
    with Session(calc) as s:
        s.ready()
        writer = type_in_background(s, b"1+2\r" * PASTED + key.encode())
        if interrupt:
            s.read_until(rb"\^C\n" + re.escape(PROMPT) + rb"\n$")
            s.enter("7*6")
            s.type(CTRL_D)
        status = s.exit_status()
        writer.join()
        modes = termios.tcgetattr(s.fd)[3]
    values = [value_of(turn) for turn in s.turns()]
    ran = len(values) - (1 if interrupt else 0)
    assert ran < PASTED // 10, "turns run before the key acted"
    assert values == ["3"] * ran + (["42"] if interrupt else [])
    assert status == (0 if interrupt else -signal.SIGQUIT)
    assert modes & (termios.ICANON | termios.ECHO) == termios.ICANON | termios.ECHO



def ran_to_the_end(s, typing):
    """The values of the turns when `typing(write)` has typed at the editor,
    from a thread of its own while this one reads what the calculator
    writes, and Ctrl-D has ended the run after it."""
    def type_all():
        typing(s.type_bytes)
        s.type(CTRL_D)

    writer = threading.Thread(target=type_all)
    writer.start()
    status = s.exit_status()
    writer.join()
    assert status == 0
    return [value_of(turn) for turn in s.turns()]


@pytest.mark.parametrize("how", ["the LF a moment after the CR", "a byte a write"])
def test_a_cr_and_the_lf_after_it_are_one_enter_however_far_apart(calc, how):
    """A CR LF line end is one Enter, also where the LF comes while the turn
    of its line prints, or after it."""
    count = 20 if how == "the LF a moment after the CR" else 5000

    def typing(write):
        for number in range(count):
            line = b"%d+1\r" % number
            if how == "a byte a write":
                for byte in line + b"\n":
                    write(bytes([byte]))
            else:
                write(line)
                # The pause is part of what is typed.
                time.sleep(0.001)
                write(b"\n")

    with Session(calc) as s:
        s.ready()
        values = ran_to_the_end(s, typing)
    assert values == [str(number + 1) for number in range(count)]


def test_an_lf_after_a_cr_and_a_key_is_an_enter_of_its_own(calc):
    def typing(write):
        write(b"2+1\r4")
        time.sleep(0.001)
        write(b"\n")

    with Session(calc) as s:
        s.ready()
        values = ran_to_the_end(s, typing)
    assert values == ["3", "4"]


# After the calculator, what the next program reads of the terminal: a
# hundred bytes, or what has come within a second, as od -c shows them.
NEXT_PROGRAM = '"$0"; stty -icanon min 0 time 10; dd bs=100 count=1 2>/dev/null | od -An -c'


def run_then_next_program(calc):
    return Session(calc, child=lambda calc, env: os.execve(
        "/bin/sh", ["sh", "-c", NEXT_PROGRAM, calc], env))


# Typed in one write once the editor reads: the values of the turns, and the
# bytes the next program reads (as od -c writes them), which the calculator
# must not have read. Ctrl-D ends the input where the line is empty, and the
# quit character the program; readline, which reads a byte at a time, leaves
# the same bytes.
LEFT_FOR_THE_NEXT_PROGRAM = [
    ("Ctrl-D first", b"\x04XYZ\r", [], r"X   Y   Z  \r"),
    ("Ctrl-D after lines typed ahead", b"1+1\r2+2\r\x04echo hello\r", ["2", "4"],
     r"e   c   h   o       h   e   l   l   o  \r"),
    ("Ctrl-D that deletes, then one that ends", b"12\x01\x04\r\x04ab", ["2"], r"a   b"),
    ("Ctrl-\\", b"12\x1cXYZ", [], r"X   Y   Z"),
]


@pytest.mark.parametrize("typed, values, left", [case[1:] for case in LEFT_FOR_THE_NEXT_PROGRAM],
                         ids=[case[0] for case in LEFT_FOR_THE_NEXT_PROGRAM])
def test_what_is_typed_after_the_end_is_left_for_the_next_program(calc, typed, values, left):
    with run_then_next_program(calc) as s:
        s.ready()
        s.type_bytes(typed)
        s.exit_status()
    assert [value_of(turn) for turn in s.turns()] == values
    read_next = s.text().rsplit(PROMPT, 1)[-1].decode("latin-1")
    assert re.search(r"^\s*%s\s*$" % re.escape(left), read_next, re.M), read_next
