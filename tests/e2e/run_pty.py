#!/usr/bin/env python3
"""Line editing at a terminal: runs infix-calc under a pseudo-terminal, types
keys at its prompts and checks what the calculator reads and does.

Usage: run_pty.py PATH-TO-infix-calc [--no-editor]

What a line typed at the editor gives is checked against the same bytes sent
through a pipe, whose transcripts the end-to-end tests check. Exits with 77
(skipped) when the calculator is built without the line editor or no
pseudo-terminal can be had.
"""

import ctypes
import errno
import fcntl
import os
import platform
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

SKIPPED = 77
PROMPT = b"Give me an infix arithmetic expression:"
NOTICE = b"The input line is longer than 119 characters: only the first 119 are used."
READ_ERROR = b"infix-calc: standard input could not be read: Input/output error\n"
UP, DOWN, LEFT, RIGHT = "\x1b[A", "\x1b[B", "\x1b[D", "\x1b[C"
CTRL = {key: chr(ord(key) - ord("@")) for key in "ABCDEFHKLNPUZ"}
CTRL_D = CTRL["D"]
LOCALE_VARIABLES = ("LANG", "LANGUAGE")
# One turn of the dialogue: the notice of a long line if any, the listings
# and the value, up to the blank lines before the next prompt.
TURN = re.compile(rb"(?:%s\n)?\n\nTokens of the infix expression\n.*?\n\*{42}\n[^\n]*\n\*{42}\n\n"
                  % re.escape(NOTICE), re.S)


def environment(variables):
    """The environment of the tests with no locale but `variables`."""
    env = {name: value for name, value in os.environ.items()
           if name not in LOCALE_VARIABLES and not name.startswith("LC_")}
    env.update(TERM="xterm", **variables)
    return env


class Session:
    """infix-calc on the far side of a pseudo-terminal.

    `child`, if given, runs in the child before it starts the calculator and
    may start it itself (it gets the path and the environment); `feed`, if
    given, gets everything the terminal is sent."""

    def __init__(self, calc, env=None, rows=24, columns=80, child=None, feed=None):
        env = environment(env or {"LANG": "C.UTF-8"})
        self.pid, self.fd = os.forkpty()
        if self.pid == 0:
            try:
                set_size(0, rows, columns)
                if child:
                    child(calc, env)
                os.execve(calc, [calc], env)
            finally:
                os._exit(127)
        self.seen = b""
        self.feed = feed

    def read_some(self, timeout):
        """Reads what the terminal shows within `timeout` seconds; False when
        nothing came."""
        if not select.select([self.fd], [], [], max(timeout, 0))[0]:
            return False
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            chunk = b""
        if not chunk:
            raise AssertionError("the terminal closed; it showed:\n%s" % self.tail())
        self.seen += chunk
        if self.feed:
            self.feed(chunk)
        return True

    def wait_for(self, done, what, timeout=10.0):
        """Reads until `done()` holds."""
        deadline = time.monotonic() + timeout
        while not done():
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("waited for %s; the terminal shows:\n%s" % (what, self.tail()))
            self.read_some(min(left, 0.02))

    def read_until(self, pattern, count=1, timeout=10.0):
        """Reads until `pattern` has been shown `count` times in all."""
        if isinstance(pattern, str):
            pattern = pattern.encode("latin-1")
        self.wait_for(lambda: len(re.findall(pattern, self.text())) >= count,
                      "%r (%d times)" % (pattern, count), timeout)

    def editing(self):
        """Whether the terminal is in the editor's mode: no echo, no lines."""
        return termios.tcgetattr(self.fd)[3] & (termios.ECHO | termios.ICANON) == 0

    def ready(self):
        """Waits for the editor to read: until then, what is typed would be
        echoed by the terminal itself."""
        self.wait_for(self.editing, "the editor to read")

    def wait_blocked(self):
        """Waits for the calculator to wait for the terminal, so that a
        signal sent now interrupts that wait."""
        wchan = "/proc/%d/wchan" % self.pid
        self.wait_for(lambda: "poll" in open(wchan).read(), "the calculator to wait")

    def type(self, *keys):
        """Types keys, given one by one or in lists."""
        self.type_bytes("".join("".join(key) for key in keys).encode())

    def type_bytes(self, data):
        os.write(self.fd, data)

    def enter(self, *keys):
        """Types a line at the editor once it reads, and waits for its turn
        and the next prompt."""
        count = len(self.turns()) + 1
        self.ready()
        self.type(*keys, "\r")
        self.wait_turns(count)

    def wait_turns(self, count):
        """Waits for `count` turns in all and the prompt after the last: the
        editor that read their lines is done with, the next one is to come."""
        self.wait_for(lambda: len(self.turns()) >= count and self.text().endswith(PROMPT + b"\n"),
                      "turn %d" % count)

    def text(self):
        return self.seen.replace(b"\r", b"")

    def screen(self):
        return self.text().decode("latin-1")

    def tail(self):
        return self.text()[-2000:].decode("utf-8", "replace")

    def turns(self):
        return TURN.findall(self.text())

    def exit_status(self, timeout=10.0):
        """Waits for the calculator to end, and reads all it showed."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            try:
                while self.read_some(0 if pid else 0.02):
                    pass
            except (AssertionError, OSError):
                if not pid:
                    time.sleep(0.02)
            if pid:
                return os.waitstatus_to_exitcode(status)
        raise AssertionError("infix-calc did not end; the terminal shows:\n%s" % self.tail())

    def __enter__(self):
        self.read_until(re.escape(PROMPT))
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        try:
            os.close(self.fd)
        except OSError:
            pass


def set_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def piped_turns(calc, lines):
    """The turns of the calculator given `lines` (bytes) through a pipe."""
    data = b"".join(line + b"\n" for line in lines)
    result = subprocess.run([calc], input=data, stdout=subprocess.PIPE, check=True, timeout=10)
    return TURN.findall(result.stdout)


def infix_tokens(turn):
    """The tokens of a turn's first listing."""
    listing = turn.split(b"Tokens of the infix expression\n", 1)[1].split(b"\nCheck the", 1)[0]
    return [token.decode("utf-8", "replace") for token in re.findall(rb"\[Token \d+\]=(.*)\n", listing)]


def value_of(turn):
    found = re.search(rb"The value of the expression is (.*)\n", turn)
    return found.group(1).decode() if found else None


def check_equal(failures, what, got, expected):
    if got != expected:
        failures.append("%s: got %r, expected %r" % (what, got, expected))


def report(failures):
    if failures:
        raise AssertionError("\n".join(failures))


# --- Editing --------------------------------------------------------------------------------------

def recalls_the_last_line_with_the_up_arrow(calc):
    with Session(calc) as s:
        s.ready()
        s.type("1+2\r")
        s.read_until(r"The value of the expression is 3\n")
        s.read_until(PROMPT, 2)
        s.ready()
        s.type([UP, "\r"])
        s.read_until(r"The value of the expression is 3\n", 2)
        assert s.screen().count("[Token 2]=2\n") == 2, s.screen()


def edits_in_the_middle_of_the_line(calc):
    with Session(calc) as s:
        s.ready()
        s.type(["12+3", LEFT, LEFT, "4", "\r"])
        s.read_until(r"The value of the expression is 127\n")
        listing = s.screen().split("Tokens of the infix expression\n", 1)[1]
        assert "[Token 0]=124\n[Token 1]=+\n[Token 2]=3\n\n" in listing, listing


def tab_is_part_of_the_line(calc):
    with Session(calc) as s:
        s.ready()
        s.type(["7\t-\t2", "\r"])
        s.read_until(r"The value of the expression is 5\n")


def ends_with_status_0_on_ctrl_d(calc):
    with Session(calc) as s:
        s.ready()
        s.type(CTRL_D)
        status = s.exit_status()
        assert status == 0, "exit status %d" % status


# --- Bytes typed are the bytes used -------------------------------------------------------------

def typed_bytes_are_the_bytes_used(calc):
    """A line typed at the editor makes the turn that the same bytes make
    through a pipe, in a UTF-8 locale and in the "C" one, and a byte that is
    no character of the locale (é in Latin-1) is kept too."""
    cases = [
        # (what, locale, line, its token 1 by the tokenizer's rules, what the
        #  editor shows of the line: a byte that is no character as \U+DCxx)
        ("C.UTF-8", {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}, "2é+3".encode(), "é+".encode(),
         "2é+3".encode()),
        ("the C locale", {"LC_ALL": "C"}, "2é+3".encode(), "é+".encode(), "2é+3".encode()),
        ("two characters of two bytes", {"LANG": "C.UTF-8"}, "2é+3é".encode(), "é+".encode(),
         "2é+3é".encode()),
        ("a Latin-1 byte in C.UTF-8", {"LANG": "C.UTF-8"}, b"2\xe9+3", b"\xe9+", b"2\\U+DCE9+3"),
        ("the byte 0xFF in C.UTF-8", {"LANG": "C.UTF-8"}, b"2\xff+3", b"\xff+", b"2\\U+DCFF+3"),
    ]
    latin1 = latin1_locale()
    if latin1:
        # The terminal's own encoding, neither ASCII nor UTF-8, is kept.
        cases.append(("a Latin-1 locale", latin1, b"2\xe9+3", b"\xe9+", b"2\xe9+3"))
    else:
        print("     skipped in a Latin-1 locale: localedef cannot make one")
    failures = []
    for name, env, line, token, shown in cases:
        with Session(calc, env) as s:
            s.ready()
            s.type_bytes(line)
            s.read_until(re.escape(PROMPT + b"\n" + shown) + b"$")
            s.type("\r")
            s.wait_for(lambda: len(s.turns()) == 1, "a turn")
            check_equal(failures, name, s.turns(), piped_turns(calc, [line]))
            if b"\n[Token 1]=" + token + b"\n" not in s.turns()[0]:
                failures.append("%s: no token %r in\n%s" % (name, token, s.turns()[0]))
    report(failures)


LOCALES = []


def latin1_locale():
    """The environment of a Latin-1 locale made for the tests, or None where
    localedef or its sources are missing."""
    if not LOCALES:
        LOCALES.append(tempfile.TemporaryDirectory())
        try:
            made = subprocess.run(["localedef", "-i", "en_US", "-f", "ISO-8859-1",
                                   os.path.join(LOCALES[0].name, "en_US.ISO-8859-1")],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  timeout=30, check=False).returncode == 0
        except (OSError, subprocess.TimeoutExpired):
            made = False
        LOCALES.append(made)
    if not LOCALES[1]:
        return None
    return {"LOCPATH": LOCALES[0].name, "LANG": "en_US.ISO-8859-1"}


def bytes_read(session):
    """How many bytes the calculator has read so far, from any descriptor."""
    with open("/proc/%d/io" % session.pid) as io:
        return int(re.search(r"^rchar: (\d+)$", io.read(), re.M).group(1))


def type_read(session, data):
    """Types `data` and waits until the calculator has read it, so that what
    is typed next comes to it in a read of its own."""
    before = bytes_read(session)
    session.type_bytes(data)
    session.wait_for(lambda: bytes_read(session) >= before + len(data), "%r to be read" % data)


def characters_read_in_pieces_are_whole(calc):
    """A character whose bytes come in two or three reads is that character
    in the line, as if its bytes had come at once."""
    lines = [[b"2\xc3", b"\xa9+3"], [b"4\xe2", b"\x82", b"\xac+5"]]
    with Session(calc) as s:
        for count, pieces in enumerate(lines, 1):
            s.ready()
            for piece in pieces[:-1]:
                type_read(s, piece)
            s.type_bytes(pieces[-1] + b"\r")
            s.wait_turns(count)
        turns = s.turns()
    failures = []
    check_equal(failures, "turns", turns, piped_turns(calc, [b"".join(pieces) for pieces in lines]))
    report(failures)


def a_character_without_bytes_is_left_out(calc):
    """In ISO-8859-1 the capital of y with diaeresis (made with Alt-U) has no
    byte: the line is used without it, however many of them it holds, and
    the history recalls it so."""
    env = latin1_locale()
    if env is None:
        print("     skipped: no ISO-8859-1 locale can be made (localedef, Debian's locales)")
        return
    count = 400
    with Session(calc, env) as s:
        s.ready()
        s.type_bytes(b"1+2" + b"\xff" * count + b"+3")
        s.type(LEFT * (count + 2), "\x1bu")
        s.enter()
        s.enter(UP)
        turns = s.turns()
    if turns != piped_turns(calc, [b"1+2+3"] * 2):
        raise AssertionError("the turns:\n%s" % b"".join(turns).decode("latin-1"))


def lines_are_cut_after_119_characters(calc):
    """Lines of 119, 120 and 121 characters, and a short one after them: the
    same turns as through a pipe; only the two longer ones have the notice."""
    pattern = b"1+2*34-5/67+"
    lines = [(pattern * 11)[:length] for length in (119, 120, 121)] + [b"8"]
    with Session(calc) as s:
        for line in lines:
            s.enter(line.decode())
        turns = s.turns()
    failures = []
    check_equal(failures, "turns", turns, piped_turns(calc, lines))
    check_equal(failures, "notices", [turn.startswith(NOTICE) for turn in turns],
                [False, True, True, False])
    tokens = [infix_tokens(turn) for turn in turns]
    check_equal(failures, "last token of the 119-character line", tokens[0][-1], "67")
    check_equal(failures, "the longer lines", tokens[1:3], tokens[:1] * 2)
    check_equal(failures, "the short line", tokens[3], ["8"])
    report(failures)


# --- Keys and history ---------------------------------------------------------------------------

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
    ("Home " + repr(key), ["2+3", key, "1"], ["12", "+", "3"])
    for key in [CTRL["A"], "\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"]
] + [
    ("End " + repr(key), ["2+3", CTRL["A"], key, "4"], ["2", "+", "34"])
    for key in [CTRL["E"], "\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"]
] + [
    ("word back " + repr(key), ["12+34", key, "5"], ["12", "+", "534"])
    for key in ["\x1b[1;5D", "\x1b[1;3D", "\x1bOd", "\x1b\x1b[D", "\x1bb"]
] + [
    ("word forward " + repr(key), ["12+34", CTRL["A"], key, "5"], ["125", "+", "34"])
    for key in ["\x1b[1;5C", "\x1b[1;3C", "\x1bOc", "\x1b\x1b[C", "\x1bf"]
]


def keys_edit_where_they_should(calc):
    failures = []
    with Session(calc) as s:
        for what, keys, expected in KEY_CASES:
            s.enter(*keys)
            check_equal(failures, what, infix_tokens(s.turns()[-1]), expected)
    report(failures)


def history_recalls_what_was_used(calc):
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
    failures = []
    with Session(calc) as s:
        for keys, expected, notice in steps:
            s.enter(*keys)
            turn = s.turns()[-1]
            check_equal(failures, repr(keys)[:40], (infix_tokens(turn), turn.startswith(NOTICE)),
                        (expected, notice))
    report(failures)


def history_keeps_the_bytes_used_of_a_cut_character(calc):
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
    failures = []
    check_equal(failures, "turns", turns, piped_turns(calc, lines))
    check_equal(failures, "notices", [turn.startswith(NOTICE) for turn in turns],
                [True, False, True, False, False, False])
    report(failures)


def a_change_of_height_alone_draws_nothing(calc):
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
    if sent != b"2":
        raise AssertionError("after the change of height the terminal was sent %r" % sent)


# --- Ctrl-C, Ctrl-Z, Ctrl-D and read errors ------------------------------------------------------

def ctrl_c_drops_the_line(calc):
    """^C drops what is typed, runs no turn for it, and the session goes on;
    the dropped line is not in the history."""
    with Session(calc) as s:
        s.ready()
        # In one write: the editor reads again with these keys already typed.
        s.type("12+3", CTRL["C"], "2*3\r")
        s.wait_turns(1)
        s.enter(CTRL["C"], "7", CTRL["C"], UP)
        status = send_ctrl_d(s)
    failures = []
    check_equal(failures, "values", [value_of(turn) for turn in s.turns()], ["6", "6"])
    check_equal(failures, "status", status, 0)
    report(failures)


def send_ctrl_d(session):
    session.ready()
    session.type(CTRL["D"])
    return session.exit_status()


def ctrl_z_where_the_program_cannot_stop(calc):
    """In an orphaned process group ^Z, and SIGTSTP sent from elsewhere, stop
    nothing and end nothing: the line goes on being edited."""
    with Session(calc) as s:
        # The calculator leads a session of its own, whose process group no
        # shell controls: job control cannot stop it.
        assert os.getsid(s.pid) == s.pid == os.getpgid(s.pid) != os.getsid(0)
        s.ready()
        s.type("1+")
        # Read before ^Z comes: a terminal that takes ^Z as its suspend
        # character drops what is typed ahead of it.
        s.read_until(re.escape(PROMPT) + rb"\n1\+$")
        s.type(CTRL["Z"], "2")
        s.enter("0")
        s.ready()
        s.type("4")
        s.read_until(re.escape(PROMPT) + rb"\n4$")
        s.wait_blocked()
        os.kill(s.pid, signal.SIGTSTP)
        s.enter("3")
        values = [value_of(turn) for turn in s.turns()]
        status = send_ctrl_d(s)
    failures = []
    check_equal(failures, "values", values, ["21", "43"])
    check_equal(failures, "status", status, 0)
    report(failures)


def ctrl_z_stops_under_job_control(calc):
    """Under a shell with job control ^Z stops the calculator with the
    terminal in its ordinary mode; when the shell continues it, the prompt
    line and the line are shown again and editing goes on."""
    reports_r, reports_w = os.pipe()
    commands_r, commands_w = os.pipe()

    def shell(calc, env):
        """A job-control shell of one job: the calculator."""
        os.close(reports_r)
        os.close(commands_w)
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        job = os.fork()
        if job == 0:
            os.setpgid(0, 0)
            os.tcsetpgrp(0, os.getpid())
            signal.signal(signal.SIGTTOU, signal.SIG_DFL)
            os.execve(calc, [calc], env)
        os.setpgid(job, job)
        os.tcsetpgrp(0, job)
        while True:
            _, status = os.waitpid(job, os.WUNTRACED)
            if not os.WIFSTOPPED(status):
                os.write(reports_w, b"ended %d\n" % os.waitstatus_to_exitcode(status))
                os._exit(0)
            os.tcsetpgrp(0, os.getpgrp())
            os.write(reports_w, b"stopped %d\n" % os.WSTOPSIG(status))
            os.read(commands_r, 1)
            os.tcsetpgrp(0, job)
            os.killpg(job, signal.SIGCONT)

    failures = []
    with Session(calc, child=shell) as s:
        os.close(reports_w)
        os.close(commands_r)
        s.ready()
        s.type("1+2", CTRL["Z"])
        check_equal(failures, "the shell sees", read_report(reports_r), b"stopped %d\n" % signal.SIGTSTP)
        check_equal(failures, "the terminal's mode while stopped", s.editing(), False)
        shown = len(s.text())
        os.write(commands_w, b"c")
        s.wait_for(lambda: PROMPT + b"\n1+2" in s.text()[shown:], "the line shown again")
        s.enter("3")
        check_equal(failures, "value", value_of(s.turns()[-1]), "24")
        s.ready()
        s.type(CTRL["D"])
        check_equal(failures, "the shell sees", read_report(reports_r), b"ended 0\n")
    os.close(reports_r)
    os.close(commands_w)
    report(failures)


def continuing_sets_the_editor_modes_again(calc):
    """Stopped where it cannot see it coming (SIGSTOP), while whoever had the
    terminal meanwhile put it back in its ordinary mode, the calculator sets
    the editor's mode again when it continues, shows the prompt line and the
    line again, and editing goes on."""
    with Session(calc) as s:
        s.ready()
        s.type("1+")
        s.read_until(re.escape(PROMPT) + rb"\n1\+$")
        os.kill(s.pid, signal.SIGSTOP)
        _, status = os.waitpid(s.pid, os.WUNTRACED)
        assert os.WIFSTOPPED(status), status
        modes = termios.tcgetattr(s.fd)
        modes[3] |= termios.ECHO | termios.ICANON
        termios.tcsetattr(s.fd, termios.TCSANOW, modes)
        shown = len(s.text())
        os.kill(s.pid, signal.SIGCONT)
        s.wait_for(lambda: PROMPT + b"\n1+" in s.text()[shown:], "the line shown again")
        s.enter("2")
        value = value_of(s.turns()[-1])
    if value != "3":
        raise AssertionError("the line entered gives %r" % value)


def read_report(descriptor, timeout=10.0):
    if not select.select([descriptor], [], [], timeout)[0]:
        raise AssertionError("the shell reported nothing")
    return os.read(descriptor, 100)


def ctrl_d_ends_on_a_row_of_its_own(calc):
    """^D at an empty line ends the run with status 0, and the terminal is
    left at the start of a row after the prompt line; before the prompt the
    editor has shown nothing of its own."""
    with Session(calc) as s:
        status = send_ctrl_d(s)
        first, last = s.seen.rsplit(PROMPT, 1)
    failures = []
    check_equal(failures, "status", status, 0)
    check_equal(failures, "before the prompt", first, b"\r\n\r\n")
    if not re.fullmatch(rb"\r?\n(\^D)?\r?\n", last):
        failures.append("after the last prompt: %r" % last)
    report(failures)


def the_terminal_keeps_its_own_modes(calc):
    """The terminal is left in the modes it had before the run, here with
    ECHONL and NOFLSH on, which the editor's modes for reading a line and
    for between lines turn off."""
    added = termios.ECHONL | termios.NOFLSH

    def child(calc, env):
        modes = termios.tcgetattr(0)
        modes[3] |= added
        termios.tcsetattr(0, termios.TCSANOW, modes)

    with Session(calc, child=child) as s:
        s.enter("1+2")
        status = send_ctrl_d(s)
        local = termios.tcgetattr(s.fd)[3]
    failures = []
    check_equal(failures, "status", status, 0)
    check_equal(failures, "ECHONL and NOFLSH after the run", local & added, added)
    check_equal(failures, "lines and echo after the run", local & (termios.ICANON | termios.ECHO),
                termios.ICANON | termios.ECHO)
    report(failures)


def a_terminal_that_hangs_up_is_a_read_error(calc):
    """When the terminal goes (its master side closed) and SIGHUP does not
    end the program, the read fails: status 1 and the line on stderr."""
    errors_r, errors_w = os.pipe()

    def child(calc, env):
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
        os.dup2(errors_w, 2)

    with Session(calc, child=child) as s:
        os.close(errors_w)
        s.ready()
        s.type("1+")
        os.close(s.fd)
        _, status = os.waitpid(s.pid, 0)
        errors = os.read(errors_r, 1000)
    os.close(errors_r)
    failures = []
    check_equal(failures, "status", os.waitstatus_to_exitcode(status), 1)
    check_equal(failures, "stderr", errors, READ_ERROR)
    report(failures)


def resize_unanswered(session):
    """Types a line of 100 characters at a terminal 60 columns wide and makes
    it 45 wide: the line takes two rows before and three after, so where the
    terminal has left the cursor tells how to draw it again and the editor
    asks. This terminal never answers: waits until the editor has given up
    and drawn the prompt line again. The line typed."""
    text = ("12+" * 34)[:100]
    session.ready()
    type_read(session, text.encode())
    prompts = session.text().count(PROMPT)
    set_size(session.fd, 24, 45)
    session.wait_for(lambda: session.text().count(PROMPT) > prompts, "the prompt line drawn again")
    return text


def a_cursor_report_is_dropped_only_when_one_is_owed(calc):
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
        type_read(s, b"9999")
        type_read(s, b"\x1b[2")
        s.type("4;1R\r")
        s.wait_turns(3)
        s.enter(report_keys)
        turns = s.turns()
    tokens = [infix_tokens(turn) for turn in turns]
    failures = []
    check_equal(failures, "keys like a report", tokens[0], [t.replace("S", "R") for t in tokens[1]])
    check_equal(failures, "the line with the late answer", turns[2:3],
                piped_turns(calc, [(text + "9999").encode()]))
    check_equal(failures, "keys like a report after the late answer", tokens[3], tokens[0])
    report(failures)


def a_long_unfinished_report_is_keys(calc):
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
    failures = []
    check_equal(failures, "the second turn", turns[1:], turns[:1])
    report(failures)


def plain_lines_where_only_one_side_is_a_terminal(calc):
    """With only standard input or only standard output a terminal there is
    no editor: the lines are read as they come and the output is that of a
    piped run byte for byte (a key that would move the cursor is a byte of
    the line); the end of the input ends the run with status 0."""
    line = ("12+3" + LEFT + "4").encode()
    piped = subprocess.run([calc], input=line + b"\n", stdout=subprocess.PIPE, check=True,
                           timeout=10).stdout
    failures = []

    # Standard input the terminal, standard output a pipe: ^D at the start
    # of a row is the end of the input to the terminal's own line editing.
    output_r, output_w = os.pipe()
    s = Session(calc, child=lambda calc, env: os.dup2(output_w, 1))
    try:
        os.close(output_w)
        s.type_bytes(line + b"\r" + CTRL_D.encode())
        status = s.exit_status()
        output = b""
        while True:
            chunk = os.read(output_r, 65536)
            if not chunk:
                break
            output += chunk
    finally:
        s.close()
        os.close(output_r)
    check_equal(failures, "input at the terminal: status", status, 0)
    check_equal(failures, "input at the terminal: output", output, piped)

    # Standard input a pipe, standard output the terminal.
    input_r, input_w = os.pipe()
    s = Session(calc, child=lambda calc, env: os.dup2(input_r, 0))
    try:
        os.close(input_r)
        os.write(input_w, line + b"\n")
        os.close(input_w)
        status = s.exit_status()
    finally:
        s.close()
    check_equal(failures, "output at the terminal: status", status, 0)
    check_equal(failures, "output at the terminal: output", s.text(), piped)
    report(failures)


# The audit architecture and the numbers of the signalfd system calls, where
# they are known.
SIGNALFD_CALLS = {"x86_64": (0xC000003E, (282, 289)), "aarch64": (0xC00000B7, (74,))}


def refuse_signalfd():
    """From here on, in this process and what it runs, signalfd fails with
    EMFILE (through a seccomp filter), as when no descriptor is left."""
    arch, calls = SIGNALFD_CALLS[platform.machine()]
    load, jump_if_equal, give = 0x20, 0x15, 0x06
    code = [(load, 0, 0, 4), (jump_if_equal, 0, len(calls) + 1, arch), (load, 0, 0, 0)]
    code += [(jump_if_equal, len(calls) - at, 0, call) for at, call in enumerate(calls)]
    code += [(give, 0, 0, 0x7FFF0000), (give, 0, 0, 0x00050000 | errno.EMFILE)]
    program = ctypes.create_string_buffer(b"".join(struct.pack("HBBI", *op) for op in code))

    class Filter(ctypes.Structure):
        _fields_ = [("length", ctypes.c_ushort), ("code", ctypes.c_void_p)]

    libc = ctypes.CDLL(None, use_errno=True)
    no_new_privileges, set_seccomp, with_filter = 38, 22, 2
    if (libc.prctl(no_new_privileges, 1, 0, 0, 0) != 0 or libc.prctl(
            set_seccomp, with_filter, ctypes.byref(Filter(len(code), ctypes.addressof(program))),
            0, 0) != 0):
        os.write(2, b"no seccomp filter: %s\n" % os.strerror(ctypes.get_errno()).encode())
        os._exit(127)


def plain_lines_where_the_editor_cannot_start(calc):
    """Where the editor cannot be set up (no descriptor for the signals it
    watches) the lines are read as they come, as through a pipe, and the run
    goes on to its end."""
    if platform.machine() not in SIGNALFD_CALLS:
        print("     skipped: signalfd's system call numbers unknown here")
        return
    line = ("12+3" + LEFT + "4").encode()
    with Session(calc, child=lambda calc, env: refuse_signalfd()) as s:
        s.type_bytes(line + b"\r")
        s.wait_turns(1)
        s.type(CTRL_D)
        status = s.exit_status()
    failures = []
    check_equal(failures, "turns", s.turns(), piped_turns(calc, [line]))
    check_equal(failures, "status", status, 0)
    report(failures)


def read_errors_under_a_shell(calc):
    """Run from a shell, so that it does not lead the session, with SIGHUP
    ignored (as nohup leaves it): a terminal that hangs up, also just after a
    resize, and one that the shell gives to another process group, are read
    errors (status 1, the line on stderr), not a wait without end."""
    failures = []
    for name in ("hung up", "hung up after a resize", "given to another group"):
        status, errors = run_under_a_shell(calc, name)
        check_equal(failures, name, (status, errors), (1, READ_ERROR))
    report(failures)


def run_under_a_shell(calc, how):
    """The status and stderr of the calculator under a shell, whose terminal
    goes away `how` while a line is edited."""
    errors_r, errors_w = os.pipe()
    reports_r, reports_w = os.pipe()
    commands_r, commands_w = os.pipe()

    def shell(calc, env):
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
        os.dup2(errors_w, 2)
        job = os.fork()
        if job == 0:
            os.execve(calc, [calc], env)
        os.write(reports_w, b"%d\n" % job)
        if os.read(commands_r, 1) == b"t":
            # A process group that holds the terminal until the shell ends.
            shell_r, shell_w = os.pipe()
            other = os.fork()
            if other == 0:
                os.setpgid(0, 0)
                os.close(shell_w)
                os.read(shell_r, 1)
                os._exit(0)
            os.setpgid(other, other)
            os.tcsetpgrp(0, other)
            os.write(reports_w, b"taken\n")
        _, status = os.waitpid(job, 0)
        os.write(reports_w, b"%d\n" % os.waitstatus_to_exitcode(status))
        os._exit(0)

    with Session(calc, child=shell) as s:
        for descriptor in (errors_w, reports_w, commands_r):
            os.close(descriptor)
        job = int(read_report(reports_r))
        try:
            s.ready()
            s.type("1+")
            s.read_until(re.escape(PROMPT) + rb"\n1\+$")
            if how == "given to another group":
                os.write(commands_w, b"t")
                read_report(reports_r)
                s.type("2")
            else:
                os.write(commands_w, b"w")
                if how == "hung up after a resize":
                    # Only the rows change: the line stays as it is drawn.
                    set_size(s.fd, 25, 80)
                    s.wait_for(lambda: not signal_pending(job, signal.SIGWINCH) and
                               "poll" in open("/proc/%d/wchan" % job).read(), "SIGWINCH taken")
                os.close(s.fd)
            ended = select.select([reports_r], [], [], 5.0)[0]
            status = int(os.read(reports_r, 100)) if ended else "still running"
            errors = read_available(errors_r)
        finally:
            # What is still running when a check fails.
            try:
                os.kill(job, signal.SIGKILL)
            except ProcessLookupError:
                pass
    for descriptor in (errors_r, reports_r, commands_w):
        os.close(descriptor)
    return status, errors


def signal_pending(pid, number):
    """Whether signal `number` waits to be taken by process `pid`."""
    with open("/proc/%d/status" % pid) as status:
        masks = dict(line.split(":", 1) for line in status if line.startswith(("SigPnd", "ShdPnd")))
    return any(int(mask, 16) >> (number - 1) & 1 for mask in masks.values())


def read_available(descriptor):
    data = b""
    while select.select([descriptor], [], [], 0)[0]:
        chunk = os.read(descriptor, 1000)
        if not chunk:
            break
        data += chunk
    return data


def sigint_ends_a_piped_run(calc):
    """Outside the editor SIGINT keeps its default action."""
    with subprocess.Popen([calc], stdin=subprocess.PIPE, stdout=subprocess.PIPE) as run:
        run.stdout.read(len(b"\n\n" + PROMPT))
        run.send_signal(signal.SIGINT)
        status = run.wait(timeout=10)
    if status != -signal.SIGINT:
        raise AssertionError("status %d" % status)


TESTS = [
    recalls_the_last_line_with_the_up_arrow,
    edits_in_the_middle_of_the_line,
    tab_is_part_of_the_line,
    ends_with_status_0_on_ctrl_d,
    typed_bytes_are_the_bytes_used,
    characters_read_in_pieces_are_whole,
    a_character_without_bytes_is_left_out,
    lines_are_cut_after_119_characters,
    keys_edit_where_they_should,
    history_recalls_what_was_used,
    history_keeps_the_bytes_used_of_a_cut_character,
    a_change_of_height_alone_draws_nothing,
    ctrl_c_drops_the_line,
    ctrl_z_where_the_program_cannot_stop,
    ctrl_z_stops_under_job_control,
    continuing_sets_the_editor_modes_again,
    ctrl_d_ends_on_a_row_of_its_own,
    the_terminal_keeps_its_own_modes,
    a_terminal_that_hangs_up_is_a_read_error,
    a_cursor_report_is_dropped_only_when_one_is_owed,
    a_long_unfinished_report_is_keys,
    plain_lines_where_only_one_side_is_a_terminal,
    plain_lines_where_the_editor_cannot_start,
    read_errors_under_a_shell,
    sigint_ends_a_piped_run,
]


def skip_reason(argv):
    if "--no-editor" in argv:
        return "infix-calc is built without the line editor"
    try:
        for fd in os.openpty():
            os.close(fd)
    except OSError as error:
        return "no pseudo-terminal here (%s)" % error
    return None


def run_tests(tests, calc):
    failed = 0
    for test in tests:
        started = time.monotonic()
        try:
            test(calc)
            print("ok   %-45s %.2f s" % (test.__name__, time.monotonic() - started))
        except AssertionError as error:
            failed += 1
            print("FAIL", test.__name__, error)
        sys.stdout.flush()
    print("%d passed, %d failed" % (len(tests) - failed, failed))
    return 1 if failed else 0


def main(tests, missing=None):
    """Runs `tests` on the calculator named first in the arguments, or says
    why they are skipped; `missing` is what else they need, where it lacks."""
    reason = skip_reason(sys.argv[2:]) or missing
    if reason:
        print("skipped:", reason)
        return SKIPPED
    return run_tests(tests, sys.argv[1])


if __name__ == "__main__":
    sys.exit(main(TESTS))
