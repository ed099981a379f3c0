"""Every editing key does what GNU readline 8.2 does in its emacs mode with no
inputrc: random sequences of editing keys over short lines, each ended by
Enter, are typed both at python3's input() on GNU readline (the reference)
and at the calculator, each at a pseudo-terminal of its own, and the
calculator must list the tokens of the very line that readline gave. The
lines of a run follow one another in both, so that the history (recalled
lines and their edits, the incremental search), the kill ring and the undo
list are exercised across lines. A line's keys come to the calculator in one
write (type-ahead) or one key at a time, each read before the next is typed;
readline takes each key alone, done with before the next is typed (see
Pair.type_key). A key that starts with Escape always comes whole, so that no
Escape wait is ever hit. Every run is made twice: with the terminal's
settings as a pseudo-terminal has them, and with its erase, kill, word-erase
and literal-next characters changed and flow control off (Keyboard), which
both programs then bind as readline does.

The seed is fresh on each run unless given (--seed), --rounds says how many
lines; a failure gives the seed and the shortest run of keys found that still
tells the two apart.
"""

import copy
import os
import random
import re
import shutil
import subprocess
import sys
import time

import pytest

from pty_session import DEADLINE, PROMPT, Session, bytes_read, infix_tokens

ENVIRONMENT = {"LANG": "C.UTF-8", "TERM": "xterm-256color", "INPUTRC": "/dev/null"}
# Wide enough that no line of a run wraps, in either program.
COLUMNS = 200
READLINE_PROMPT = b"readline> "
# input() at GNU readline, line after line; each line it returns is written
# out in hexadecimal after "used:", which no key of a run can make appear on
# the screen (no ':' is typed).
READLINE_LOOP = r"""
import readline
while True:
    try:
        line = input("readline> ")
    except EOFError:
        break
    print("used:" + line.encode("utf-8", "surrogateescape").hex(), flush=True)
"""
USED = re.compile(rb"used:([0-9a-f]*)\n")

# The calculator's tokens of a line made of the characters below: a run of
# letters, digits and points is one token, each of + - * ( ) one of its own,
# and spaces part tokens; only the first 119 bytes of a line are used.
CALCULATOR_TOKEN = re.compile(r"[0-9A-Za-z.]+|[-+*()]")
USED_BYTES = 119


def calculator_tokens(line):
    return CALCULATOR_TOKEN.findall(line.encode()[:USED_BYTES].decode())


# --- The keys ------------------------------------------------------------------------------------

# Each key is named as a person names it; a character typed is its own name.
CHARACTERS = list("123abZ+-*().") + [" ", " "]
MOTIONS = {
    "Ctrl-A": "\x01", "Ctrl-E": "\x05", "Ctrl-B": "\x02", "Ctrl-F": "\x06",
    "Left": "\x1b[D", "Right": "\x1b[C", "Home": "\x1b[H", "End": "\x1b[F",
    "Alt-B": "\x1bb", "Alt-F": "\x1bf", "Ctrl-Left": "\x1b[1;5D", "Ctrl-Right": "\x1b[1;5C",
}
# Keys that keep the line as long as it is.
SAME_LENGTH = {"Ctrl-T": "\x14", "Alt-T": "\x1bt", "Alt-U": "\x1bu", "Alt-L": "\x1bl",
               "Alt-C": "\x1bc"}
# Keys that take at most one character away; Ctrl-D ends the input at an
# empty line, so that it is typed only where the line cannot be empty.
ONE_CHARACTER_DELETES = {"Backspace": "\x7f", "Delete": "\x1b[3~", "Ctrl-D": "\x04"}
KILLS = {"Ctrl-K": "\x0b", "Ctrl-U": "\x15", "Ctrl-W": "\x17", "Alt-D": "\x1bd",
         "Alt-Backspace": "\x1b\x7f"}
YANKS = {"Ctrl-Y": "\x19", "Alt-Y": "\x1by"}
# Keys that bring back a line of the history or an earlier state of this
# one.
RECALLS = {"Up": "\x1b[A", "Down": "\x1b[B", "Ctrl-P": "\x10", "Ctrl-N": "\x0e",
           "Ctrl-_": "\x1f", "Alt-R": "\x1br"}
SEARCH = {"Ctrl-R": "\x12", "Ctrl-G": "\x07"}
ENTER = "Enter"
# Inside a search: keys that change the text searched for (Backspace takes a
# character off, Ctrl-R goes on to an older line, Ctrl-W and Ctrl-Y add the
# word and the rest of the line found), and keys that end it and then act
# (besides Enter, which ends the line there).
SEARCH_EDITS = ["Backspace", "Ctrl-R", "Ctrl-W", "Ctrl-Y"]
SEARCH_ENDINGS = ["Ctrl-G", "Left", "Right", "Ctrl-A", "Ctrl-E", "Alt-B", "Alt-F", "Ctrl-Left",
                  "Ctrl-K", "Up", "Down", "Delete", "Ctrl-T", "Alt-U"]
# The longest any line may get, well under what the calculator uses of a
# line, so that readline's history and the calculator's hold the same lines.
LONGEST = 90


class Keyboard:
    """The keys of a run, by kind, under the terminal's settings `stty`
    (stty's words, set in both programs' terminals before they start): the
    terminal's erase, kill, word-erase and literal-next characters change
    what their keys do, in readline as in the calculator, and with flow
    control off (-ixon) Ctrl-S and Ctrl-Q reach them."""

    def __init__(self, stty="", motions=None, same_length=None, deletes=None, kills=None,
                 recalls=None, literals=None, search_edits=None, search_endings=None):
        self.stty = stty
        self.motions = motions if motions is not None else MOTIONS
        self.same_length = same_length if same_length is not None else SAME_LENGTH
        self.deletes = deletes if deletes is not None else ONE_CHARACTER_DELETES
        self.kills = kills if kills is not None else KILLS
        self.recalls = recalls if recalls is not None else RECALLS
        # Keys that put one character in, as typing it does.
        self.literals = literals or {}
        self.search_edits = search_edits or SEARCH_EDITS
        self.search_endings = search_endings or SEARCH_ENDINGS
        self.keys = {**self.motions, **self.same_length, **self.deletes, **self.kills, **YANKS,
                     **self.recalls, **SEARCH, **self.literals, ENTER: "\r"}

    def key_bytes(self, name):
        return self.keys.get(name, name).encode()

    def set_terminal(self):
        """In the child, before the program starts: the terminal's settings."""
        if self.stty:
            subprocess.run(["stty"] + self.stty.split(), check=True)


def literal_keys(prefix, name):
    """The literal-next character `prefix` (named `name`) and each character
    typed after it: one key each, that puts the character in."""
    return {"%s %s" % (name, character): prefix + character for character in CHARACTERS}


DEFAULT_KEYBOARD = Keyboard()
# erase ^H (Backspace as readline binds it anyway), kill ^X (a prefix, which
# keeps its binding), werase ^T (Ctrl-T erases a word in place of
# transposing), lnext ^B (Ctrl-B puts the next key in as it is, in place of
# moving back), and no flow control, so that Ctrl-S goes on searching
# forward and Ctrl-Q puts the next key in as it is.
CHANGED_KEYBOARD = Keyboard(
    stty="erase ^H kill ^X werase ^T lnext ^B -ixon",
    motions={name: key for name, key in MOTIONS.items() if name != "Ctrl-B"},
    same_length={name: key for name, key in SAME_LENGTH.items() if name != "Ctrl-T"},
    deletes={**ONE_CHARACTER_DELETES, "Ctrl-H": "\x08"},
    kills={**KILLS, "Ctrl-T": "\x14"},
    recalls={**RECALLS, "Ctrl-X Ctrl-U": "\x18\x15"},
    literals={**literal_keys("\x02", "Ctrl-B"), **literal_keys("\x11", "Ctrl-Q")},
    search_edits=SEARCH_EDITS + ["Ctrl-T", "Ctrl-H", "Ctrl-S"],
    search_endings=[key for key in SEARCH_ENDINGS if key != "Ctrl-T"])


def describe(lines, keyboard):
    """A run of lines as a person would type it: characters quoted, keys by
    name, each line ended by Enter."""
    described = []
    for keys, at_once in lines:
        words = []
        for key in keys:
            if key in keyboard.keys:
                words.append(key)
            elif words and words[-1].startswith("'"):
                words[-1] = words[-1][:-1] + key + "'"
            else:
                words.append("'%s'" % key)
        described.append(" ".join(words + [ENTER])
                         + ("" if at_once else "  (at the calculator key by key)"))
    return "\n".join("  line %d: %s" % (number + 1, text) for number, text in enumerate(described))


class Bounds:
    """What is known of the line's length while the keys of a run are drawn:
    at least `least`, at most `most`; `longest` bounds every line so far,
    and so every line of the history, every text the kill ring holds and
    every earlier state of a line."""

    def __init__(self, keyboard):
        self.keyboard = keyboard
        self.least = self.most = self.longest = 0

    def new_line(self):
        self.least = self.most = 0

    def after(self, key):
        """The bounds after `key` (no key inside a search)."""
        keyboard = self.keyboard
        if key not in keyboard.keys or key in keyboard.literals:
            self.least += 1
            self.most += 1
        elif key in keyboard.deletes:
            self.least = max(self.least - 1, 0)
        elif key in YANKS:
            self.least = self.least if key == "Ctrl-Y" else 0
            self.most += self.longest
        elif key in keyboard.kills:
            self.least = 0
        elif key in keyboard.recalls or key in SEARCH:
            self.least = 0
            self.most = max(self.most, self.longest)
        self.longest = max(self.longest, self.most)

    def allows(self, key):
        if key == "Ctrl-D":
            return self.least > 0
        trial = copy.copy(self)
        trial.after(key)
        return trial.longest <= LONGEST


def a_search(rng, history, keyboard):
    """Ctrl-R and a few characters, mostly a piece of a line used before, now
    and then with a key that changes the text searched for."""
    keys = ["Ctrl-R"]
    source = rng.choice(history) if history and rng.random() < 0.8 else ""
    start = rng.randrange(len(source)) if source else 0
    piece = list(source[start:start + rng.randint(1, 3)]) or [rng.choice(CHARACTERS)]
    for character in piece:
        keys.append(character)
        if rng.random() < 0.2:
            keys.append(rng.choice(keyboard.search_edits))
    return keys


class Walks:
    """Where GNU readline drops typed characters, a fault the calculator does
    not copy. Leaving a line of the history (a walk, or the start of a
    search) keeps its edits in the history only where readline's undo list
    has a newer step than when the line was last left; a character typed
    right after an insertion joins that insertion's step, so typing more on
    a recalled line that was left before (in this line or an earlier one of
    the run) and leaving it again loses that typing in readline
    (`Up '5' Up Down '6' Up Down` gives back `...5`), where the calculator
    keeps it. So once a recalled line has been left with typing on it, no
    walk or search is drawn after typing on a recalled line.
    test_editing_keys_like_readline.py shows what the calculator does
    there."""

    def __init__(self, keyboard):
        self.keyboard = keyboard
        self.left_with_typing = False
        self.new_line()

    def new_line(self):
        self.recalled = False
        self.typed = False

    def after(self, key):
        if key in WALKS:
            self.left_with_typing = self.left_with_typing or (self.recalled and self.typed)
            self.recalled = True
        elif key not in self.keyboard.keys or key in self.keyboard.literals:
            self.typed = True

    def allows(self, key):
        return key not in WALKS or not (self.left_with_typing and self.recalled and self.typed)


# The keys that leave a line for another of the history.
WALKS = {"Up", "Down", "Ctrl-P", "Ctrl-N", "Ctrl-R"}


# Alt keys that leave a run of kills going: the kills by an Alt key, and
# Alt-Y, which right after a kill has no yank to replace and aborts (an
# abort, as Ctrl-G, ends no run). python3's input() reads keys through
# readline's callback interface, which takes the Escape that begins an Alt
# key as a command of its own, and so ends a run of kills there: Ctrl-U then
# Alt-D keeps two slots of the kill ring in python3, and so does Ctrl-W,
# Alt-Y, Ctrl-U, where readline's manual ("any number of consecutive kills
# save all of the killed text together") and bash append the second kill to
# the first, as the calculator does. So none of these is drawn right after
# a kill (Ctrl-G between or not); test_editing_keys_and_history.py shows
# what the calculator does.
ALT_KEYS_IN_A_KILL_RUN = {"Alt-D", "Alt-Backspace", "Alt-Y"}


def line_keys(rng, history, bounds, walks, keyboard):
    """The keys of one line, Enter left out: a dozen or so, drawn by kind."""
    bounds.new_line()
    walks.new_line()
    keys = []
    after_kill = False
    groups = [(0.42, CHARACTERS), (0.60, list(keyboard.motions)),
              (0.66, list(keyboard.same_length)), (0.74, list(keyboard.deletes)),
              (0.83, list(keyboard.kills)), (0.89, list(YANKS)), (0.97, list(keyboard.recalls))]
    for _ in range(rng.randint(1, 14)):
        if history and rng.random() < 0.04 and walks.allows("Ctrl-R"):
            keys += a_search(rng, history, keyboard)
            bounds.after("Ctrl-R")
            walks.after("Ctrl-R")
            if rng.random() < 0.3:
                # Enter ends the search, on the line found.
                return keys
            key = rng.choice([key for key in keyboard.search_endings if walks.allows(key)])
            keys.append(key)
            bounds.after(key)
            walks.after(key)
            after_kill = key in keyboard.kills
            continue
        draw = rng.random()
        group = next((keys_of for limit, keys_of in groups if draw < limit), ["Ctrl-G"])
        key = rng.choice(group)
        if keyboard.literals and key in CHARACTERS and rng.random() < 0.1:
            # Put in after a literal-next character.
            key = rng.choice([name for name in keyboard.literals if name.endswith(" " + key)])
        if (bounds.allows(key) and walks.allows(key)
                and not (after_kill and key in ALT_KEYS_IN_A_KILL_RUN)):
            keys.append(key)
            bounds.after(key)
            walks.after(key)
            after_kill = key in keyboard.kills or (after_kill and key == "Ctrl-G")
    return keys


# --- The two programs ----------------------------------------------------------------------------

def readline_version(python):
    """The readline library that `python`'s readline module is linked with,
    as it names itself ("8.2"; libedit says "EditLine wrapper"), or None."""
    try:
        found = subprocess.run(
            [python, "-I", "-c", "import readline; print(readline._READLINE_LIBRARY_VERSION)"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=DEADLINE, check=False)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return found.stdout.decode(errors="replace").strip() if found.returncode == 0 else None


@pytest.fixture(scope="session")
def readline_python():
    """An interpreter whose readline module is GNU readline 8.2."""
    seen = []
    for python in dict.fromkeys([sys.executable, "/usr/bin/python3", shutil.which("python3")]):
        if python and os.access(python, os.X_OK):
            version = readline_version(python)
            if version and version.startswith("8.2"):
                return python
            seen.append("%s: %s" % (python, version or "no readline module"))
    pytest.skip("no interpreter with GNU readline 8.2 (%s)" % "; ".join(seen))


class Ended(Exception):
    """readline gave no line where it had to give one (Ctrl-D at an empty
    line), or one longer than the calculator uses: no run to compare."""


class Pair:
    """readline's input() and the calculator, each at a pseudo-terminal of
    its own, given the same keys."""

    def __init__(self, python, calc, keyboard, timeout=DEADLINE):
        def start(_, env):
            keyboard.set_terminal()
            os.execve(python, [python, "-I", "-c", READLINE_LOOP], env)

        def start_calculator(_, env):
            keyboard.set_terminal()
            os.execve(calc, [calc], env)

        self.timeout = timeout
        self.keyboard = keyboard
        self.reference = Session(python, env=ENVIRONMENT, columns=COLUMNS, child=start)
        self.calculator = Session(calc, env=ENVIRONMENT, columns=COLUMNS, child=start_calculator)
        self.count = 0

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.reference.close()
        self.calculator.close()

    def readline_lines(self):
        return [bytes.fromhex(found.decode()).decode("utf-8", "surrogateescape")
                for found in USED.findall(self.reference.text())]

    def readline_prompted(self):
        """Whether input() shows its prompt after the last line it gave."""
        text = self.reference.text()
        return READLINE_PROMPT in text[max(text.rfind(b"used:"), 0):]

    def calculator_prompted(self):
        return self.calculator.text().endswith(PROMPT + b"\n")

    def wait_prompts(self):
        """Waits until both programs read the next line; Ended where readline
        does not."""
        try:
            self.reference.wait_for(self.readline_prompted, "readline's prompt", self.timeout)
        except AssertionError as error:
            raise Ended(str(error)) from None
        self.calculator.wait_for(self.calculator_prompted, "the calculator's prompt", self.timeout)
        self.reference.ready()
        self.calculator.ready()

    def line(self, keys, at_once):
        """Types `keys`, then Enter, at both programs; at the calculator in one
        write or one key at a time. readline's line and the tokens the
        calculator lists, or what it did instead."""
        self.wait_prompts()
        if at_once:
            self.calculator.type_bytes(b"".join(self.keyboard.key_bytes(key) for key in keys + [ENTER]))
        for key in keys:
            self.type_key(key, [self.reference] if at_once else [self.reference, self.calculator])
        self.reference.type_bytes(self.keyboard.key_bytes(ENTER))
        if not at_once:
            self.calculator.type_bytes(self.keyboard.key_bytes(ENTER))
        self.count += 1
        try:
            self.reference.wait_for(lambda: len(self.readline_lines()) >= self.count,
                                    "readline's line", self.timeout)
        except AssertionError as error:
            raise Ended(str(error)) from None
        expected = self.readline_lines()[self.count - 1]
        if len(expected.encode()) >= USED_BYTES:
            raise Ended("readline's line %r is longer than the calculator uses" % expected)
        try:
            self.calculator.wait_for(lambda: len(self.calculator.turns()) >= self.count,
                                     "the calculator's turn", self.timeout)
        except AssertionError as error:
            return expected, "no line used (%s)" % str(error).splitlines()[0]
        return expected, infix_tokens(self.calculator.turns()[self.count - 1])

    def type_key(self, key, sessions):
        """Types `key` at `sessions`, and waits until the calculator has read
        it and readline is done with it: readline takes each key alone, since
        its own type-ahead path (characters typed ahead inserted in one go)
        leaves the kill before them the last command, so that a kill after
        them appends to it."""
        data = self.keyboard.key_bytes(key)
        before = {s.pid: bytes_read(s.pid) for s in sessions}
        for s in sessions:
            s.type_bytes(data)
        try:
            wait_quickly(self.reference, lambda: bytes_read(self.reference.pid) >= before[
                self.reference.pid] + len(data) and waits_for_input(self.reference.pid),
                "readline done with %r" % data, self.timeout)
        except (AssertionError, OSError) as error:
            raise Ended(str(error)) from None
        if self.calculator in sessions:
            wait_quickly(self.calculator, lambda: bytes_read(self.calculator.pid) >= before[
                self.calculator.pid] + len(data), "the calculator to read %r" % data, self.timeout)


def waits_for_input(pid):
    """Whether process `pid` sleeps in poll(2) or select(2)."""
    with open("/proc/%d/wchan" % pid) as wchan:
        waits_in = wchan.read()
    return "poll" in waits_in or "select" in waits_in


def wait_quickly(session, holds, what, timeout):
    """Reads what `session`'s terminal shows until `holds()`, looking again
    every millisecond at least: what it looks at (how much a program has
    read, what it waits in) no descriptor signals, and a run types
    thousands of keys."""
    deadline = time.monotonic() + timeout
    while not holds():
        if time.monotonic() > deadline:
            raise AssertionError("waited for %s; the terminal shows:\n%s" % (what, session.tail()))
        session.read_some(0.001)


def first_difference(python, calc, keyboard, lines, timeout=DEADLINE):
    """Types `lines` (each its keys, and whether in one write) at both
    programs: the first line that tells them apart, as (its number from 0,
    readline's line, what the calculator listed), or None."""
    with Pair(python, calc, keyboard, timeout) as pair:
        for number, (keys, at_once) in enumerate(lines):
            expected, listed = pair.line(keys, at_once)
            if listed != calculator_tokens(expected):
                return number, expected, listed
    return None


# Bounds of the search for a shorter run that still fails: what one wait may
# take there, and all of the search.
SHRINK_WAIT = 10.0
SHRINK_TIME = 150.0


def shorter_runs(lines):
    """Runs made from `lines` by dropping a line, a piece of a line's keys
    (halves down to single keys), or by typing a line in one write."""
    for at in range(len(lines)):
        yield lines[:at] + lines[at + 1:]
    for at, (keys, at_once) in enumerate(lines):
        size = max(len(keys) // 2, 1)
        while size >= 1:
            for start in range(0, len(keys), size):
                yield lines[:at] + [(keys[:start] + keys[start + size:], at_once)] + lines[at + 1:]
            size //= 2
        if not at_once:
            yield lines[:at] + [(keys, True)] + lines[at + 1:]


def shortest_failing(python, calc, keyboard, lines, found):
    """The shortest run found that still tells the calculator from readline,
    with its difference: `lines` fail with `found`."""
    deadline = time.monotonic() + SHRINK_TIME
    lines = lines[:found[0] + 1]
    shrunk = True
    while shrunk and time.monotonic() < deadline:
        shrunk = False
        for candidate in shorter_runs(lines):
            if time.monotonic() > deadline:
                break
            try:
                difference = first_difference(python, calc, keyboard, candidate, SHRINK_WAIT)
            except Ended:
                continue
            if difference is not None:
                lines, found = candidate[:difference[0] + 1], difference
                shrunk = True
                break
    return lines, found


def failure_report(seed, keyboard, lines, found, shortest, shortest_found):
    def difference(number, expected, listed):
        return ("on line %d readline used %r (tokens %s), the calculator listed %s"
                % (number + 1, expected, calculator_tokens(expected), listed))

    return "\n".join([
        "seed %d, stty %r: the calculator's line differs from GNU readline's"
        % (seed, keyboard.stty),
        "the keys typed:", describe(lines, keyboard), difference(*found),
        "the shortest keys found that still differ:", describe(shortest, keyboard),
        difference(*shortest_found)])


@pytest.mark.parametrize("keyboard", [DEFAULT_KEYBOARD, CHANGED_KEYBOARD],
                         ids=["default stty", "stty " + CHANGED_KEYBOARD.stty])
def test_the_line_used_is_readlines_for_random_editing_keys(calc, readline_python, seed,
                                                            pytestconfig, keyboard):
    """Runs of one to six lines, as many lines in all as --rounds, under the
    terminal's settings as found and as changed."""
    rng = random.Random(seed)
    left = pytestconfig.getoption("rounds")
    while left > 0:
        count = min(rng.randint(1, 6), left)
        left -= count
        lines, history, bounds, walks = [], [], Bounds(keyboard), Walks(keyboard)
        with Pair(readline_python, calc, keyboard) as pair:
            for number in range(count):
                # Drawn knowing the lines before, for the searches.
                lines.append((line_keys(rng, history, bounds, walks, keyboard),
                              rng.random() < 0.5))
                expected, listed = pair.line(*lines[-1])
                if listed != calculator_tokens(expected):
                    break
                history.append(expected)
        if len(history) < len(lines):
            found = (len(lines) - 1, expected, listed)
            shortest, shortest_found = shortest_failing(readline_python, calc, keyboard, lines,
                                                        found)
            pytest.fail(failure_report(seed, keyboard, lines, found, shortest, shortest_found),
                        pytrace=False)
