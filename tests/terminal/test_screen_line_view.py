"""The calculator's reading of the line while it is typed: each character in
the attributes of its class (numeral, operator, parenthesis, a token of no
class, white space, past the 119 bytes the turn uses), the partner of the
parenthesis at or right before the cursor, a parenthesis with no partner,
and on the row under the line what the turn will say of it ("= 11", or the
first words of its reason). With colours where the terminal's entry has
them and NO_COLOR is unset or empty; attributes alone where it has none
(NO_COLOR=1, vt100, which has no dim either); nothing at all at a dumb
terminal. Whichever way the line is left, nothing of that is left on the
screen or in its scrollback, and the line shows as typed."""

import os
import re
import resource
import signal

import pytest

from pty_session import (CTRL, CTRL_D, LEFT, PROMPT, RIGHT, JobControlShell, expression,
                         last_prompt_row, piped_turns)

pytest.importorskip("pyte")
from pyte_screen import Screen, marks  # noqa: E402  (needs pyte)

COLUMNS = 80

# The attributes of each class of character (n numeral, o operator, p
# parenthesis, x in a token of no class, " " white space, u past the bytes
# the turn uses), the marks a parenthesis may carry, and the note's, by
# terminal. Standout is the entries' \E[7m, reverse on the screen; vt100
# has no dim, so the unused tail is underlined and the note plain.
COLOUR = {
    "classes": {"n": {"fg=cyan"}, "o": {"fg=yellow"}, "p": {"fg=magenta"},
                "x": {"fg=red", "underline"}, " ": set(), "u": {"dim"}},
    "partner": lambda cell: cell | {"bold"},
    "unmatched": lambda cell: {"fg=red", "reverse"},
    "note": {"dim"},
}
ATTRIBUTES = {
    "classes": {"n": set(), "o": set(), "p": set(), "x": {"reverse"}, " ": set(), "u": {"dim"}},
    "partner": lambda cell: cell | {"bold"},
    "unmatched": lambda cell: cell | {"reverse"},
    "note": {"dim"},
}
VT100 = dict(ATTRIBUTES, classes=dict(ATTRIBUTES["classes"], u={"underline"}), note=set())
TERMINALS = [
    ("xterm-256color", {"TERM": "xterm-256color", "NO_COLOR": None}, COLOUR),
    ("NO_COLOR=1", {"TERM": "xterm-256color", "NO_COLOR": "1"}, ATTRIBUTES),
    ("vt100", {"TERM": "vt100", "NO_COLOR": None}, VT100),
    # An empty NO_COLOR is no word against colour.
    ("NO_COLOR empty", {"TERM": "xterm-256color", "NO_COLOR": ""}, COLOUR),
]

LONG, _ = expression(130)
CUT = "1+" * 59 + "é+1"
# (what, the keys in groups, each drawn before the next is typed; the line;
# the class of each of its characters; the marks of its parentheses, P
# partner, U unmatched; the cursor; the note)
VIEWS = [
    ("numerals and operators", ["3+4*2"], "3+4*2", "nonon", "", 5, "= 11"),
    ("white space between numerals", ["1 2"], "1 2", "n n", "", 3, "Missing operator(s)"),
    # "^3" is one token of no class: ignored, as the turn ignores it.
    ("a token of no class", ["2^3"], "2^3", "nxx", "", 3, "= 2"),
    ("a closing parenthesis before the cursor", ["((1+2)"], "((1+2)", "ppnonp", "UP....", 6,
     "= 3"),
    ("the cursor on a closing parenthesis", ["((1+2)", LEFT], "((1+2)", "ppnonp", "UP....", 5,
     "= 3"),
    ("the cursor on no parenthesis", ["((1+2)", LEFT * 2], "((1+2)", "ppnonp", "U.....", 4,
     "= 3"),
    ("the cursor on an unmatched parenthesis", ["((1+2)", CTRL["A"]], "((1+2)", "ppnonp",
     "U.....", 0, "= 3"),
    # The one before the cursor wins, and it has no partner.
    ("between an unmatched and a matched parenthesis", ["((1+2)", CTRL["A"], RIGHT], "((1+2)",
     "ppnonp", "U.....", 1, "= 3"),
    ("an opening parenthesis before the cursor", ["((1+2)", CTRL["A"], RIGHT * 2], "((1+2)",
     "ppnonp", "U....P", 2, "= 3"),
    # The turn reads "12+" 39 times and "12": 40 twelves.
    ("a line past 119 bytes", [LONG], LONG, "nno" * 39 + "nn" + "u" * 11, "", 130, "= 480"),
    # é's first byte is the 119th: the character shows as unused, and the
    # turn ignores that byte, so that "+" lacks an operand.
    ("a cut inside a character", [CUT], CUT, "no" * 59 + "uuu", "", 121, "Missing operand(s)"),
    ("a line made empty", ["3", "\x7f"], "", "", "", 0, None),
]


def expected_marks(style, classes, parentheses):
    """The marks of each character of a line, from its classes and the marks
    of its parentheses."""
    cells = []
    for at, kind in enumerate(classes):
        cell = set(style["classes"][kind])
        mark = parentheses[at] if at < len(parentheses) else "."
        if mark == "P":
            cell = style["partner"](cell)
        elif mark == "U":
            cell = style["unmatched"](cell)
        cells.append(cell)
    return cells


def problems_of_view(t, text, cells, cursor, note, note_marks):
    """What is wrong with the line drawn under the last prompt line: it must
    be `text` wrapped at COLUMNS with the marks `cells`, the cursor before
    its character `cursor`, `note` (or nothing) on the row under it with
    `note_marks`, and no marks anywhere else."""
    rows = t.rows()
    prompt = last_prompt_row(rows)
    if prompt is None:
        return ["no prompt line"]
    screen = t.cells()
    taken = max(1, -(-len(text) // COLUMNS))
    line = [cell for row in screen[prompt + 1:prompt + 1 + taken] for cell in row]
    problems = []
    if "".join(cell.data for cell in line).rstrip() != text:
        return ["the line is not %r" % text]
    wrong = [(at, cell.data, sorted(marks(cell)), sorted(want))
             for at, (cell, want) in enumerate(zip(line, cells)) if set(marks(cell)) != want]
    if wrong:
        problems.append("characters (at, shown, marks, expected) %r" % wrong[:6])
    others = screen[:prompt + 1] + [line[len(text):]]
    note_row = prompt + 1 + taken
    if note_row < len(screen):
        shown = screen[note_row]
        if note:
            text_shown = "".join(cell.data for cell in shown)
            if text_shown.strip() != note:
                problems.append("the note is not %r" % note)
            start = len(text_shown) - len(text_shown.lstrip())
            noted = shown[start:start + len(note)]
            if any(set(marks(cell)) != note_marks for cell in noted):
                problems.append("the note's marks are not %r" % sorted(note_marks))
            others.append(shown[:start] + shown[start + len(note):])
        else:
            others.append(shown)
            if any(cell.data != " " for cell in shown):
                problems.append("a note under the line")
        others += screen[note_row + 1:]
    if any(marks(cell) for row in others for cell in row):
        problems.append("marks elsewhere than on the line and its note")
    if any(cell.data != " " for row in screen[note_row + 1:] for cell in row):
        problems.append("rows under the note")
    if t.cursor() != (prompt + 1 + cursor // COLUMNS, cursor % COLUMNS):
        problems.append("the cursor at %r" % (t.cursor(),))
    return problems


def type_drawn(t, groups):
    """Types each group of keys, drawn before the next is typed."""
    for keys in groups:
        t.session.type_read(keys.encode(), settle=True)


def wait_for_view(t, style, text, classes, parentheses, cursor, note):
    cells = expected_marks(style, classes, parentheses)
    try:
        t.wait_until(lambda: problems_of_view(t, text, cells, cursor, note, style["note"]),
                     "the view of %r" % text)
    except AssertionError as failure:
        raise AssertionError("%s\nwith attributes:\n%s" % (failure, t.show_marked())) from None


@pytest.mark.parametrize("env, style", [case[1:] for case in TERMINALS],
                         ids=[case[0] for case in TERMINALS])
@pytest.mark.parametrize("groups, text, classes, parentheses, cursor, note",
                         [case[1:] for case in VIEWS], ids=[case[0] for case in VIEWS])
def test_the_line_shows_how_the_turn_reads_it(calc, env, style, groups, text, classes, parentheses,
                                              cursor, note):
    with Screen(calc, 24, COLUMNS, env=dict(env, LANG="C.UTF-8")) as t:
        t.session.ready()
        type_drawn(t, groups)
        wait_for_view(t, style, text, classes, parentheses, cursor, note)


def test_the_note_is_what_the_turn_says(calc):
    """The note of each line of the cases above is the value the turn prints,
    or the first sentence of its reason."""
    lines = [case[2] for case in VIEWS if case[6]]
    for line, turn, note in zip(lines, piped_turns(calc, [line.encode() for line in lines]),
                                [case[6] for case in VIEWS if case[6]]):
        value = re.search(rb"The value of the expression is (.*)\n", turn)
        said = b"= " + value.group(1) if value else re.search(
            rb"\n(Missing [^.]*)\. Not a valid postfix expression\.\n", turn).group(1)
        assert said.decode() == note, line


def test_a_dumb_terminal_shows_nothing_but_the_line(calc):
    """TERM=dumb: no escape sequence at all, and nothing beside the line."""
    with Screen(calc, 24, COLUMNS, env={"TERM": "dumb", "LANG": "C.UTF-8"}) as t:
        s = t.session
        s.ready()
        type_drawn(t, ["2^3 ((1+2)", LEFT])
        t.wait_until(lambda: [] if t.rows()[last_prompt_row(t.rows()) + 1:] ==
                     ["2^3 ((1+2)"] + [""] * (22 - last_prompt_row(t.rows())) else ["the line"],
                     "the line alone")
        s.enter()
        s.type(CTRL_D)
        assert s.exit_status() == 0
    assert b"\x1b" not in s.seen
    assert not any(marks(cell) for row in t.every_row() for cell in row)


def test_a_search_shows_no_view_and_the_line_found_has_it_again(calc):
    """While Ctrl-R searches, the search row has no attributes and no note;
    the line taken from it has its view again."""
    line = "2^3 ((1+2)"
    with Screen(calc, 60, COLUMNS, env={"TERM": "xterm-256color", "NO_COLOR": None,
                                        "LANG": "C.UTF-8"}) as t:
        s = t.session
        s.enter(line)
        s.ready()
        type_drawn(t, [CTRL["R"], "2^"])
        search = "(reverse-i-search)`2^': " + line
        t.wait_until(lambda: [] if search in t.rows() else ["no search row"], "the search row")
        row = t.rows().index(search)
        assert not any(marks(cell) for cells in t.cells() for cell in cells), t.show_marked()
        assert not any(t.rows()[row + 1:]), t.show()
        s.type(CTRL["E"])
        wait_for_view(t, COLOUR, line, "nxx ppnonp", "    UP....", len(line), "Missing operator(s)")


# The line of the endings below, drawn with every kind of mark first: a
# numeral, a token of no class, an unmatched parenthesis and the partner
# of the one before the cursor.
ENDED_LINE = ("2^3 ((1+2)", "nxx ppnonp", "    UP....", "Missing operator(s)")


def no_core(calc, env):
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def problems_left(t, shown, note, plain=True):
    """What is left that must not be, once the line is left: marks anywhere
    on the screen or in its scrollback (where it must be `plain`), the note
    on any row; and the row under the first prompt line must be `shown`."""
    every = t.every_row()
    texts = ["".join(cell.data for cell in row).rstrip() for row in every]
    problems = []
    if plain and any(marks(cell) for row in every for cell in row):
        problems.append("marks left")
    if any(text.strip() == note for text in texts):
        problems.append("the note left")
    prompts = [at for at, text in enumerate(texts) if text == PROMPT.decode()]
    if not prompts or texts[prompts[0] + 1] != shown:
        problems.append("the line is not shown as %r" % shown)
    return problems


def end_by_signal(number):
    def end(t):
        os.kill(t.session.pid, number)
        t.session.exit_status()
    return end


def end_by_keys(*keys):
    def end(t):
        t.session.type(*keys)
        t.session.read_until(re.escape(PROMPT), 2)
    return end


def end_by_ctrl_d(t):
    t.session.type(CTRL["U"])
    t.session.type_read(CTRL_D.encode())
    assert t.session.exit_status() == 0


ENDINGS = [
    # (what, how, the row of the line afterwards, whether it is drawn again
    # without attributes)
    ("Enter", end_by_keys("\r"), ENDED_LINE[0], True),
    ("Ctrl-C", end_by_keys(CTRL["C"]), ENDED_LINE[0] + "^C", True),
    ("Ctrl-D", end_by_ctrl_d, "", True),
    ("SIGTERM", end_by_signal(signal.SIGTERM), ENDED_LINE[0], True),
    ("SIGHUP", end_by_signal(signal.SIGHUP), ENDED_LINE[0], True),
    # A fault that the sanitizers leave to the program: its handler ends the
    # program at once, and the note goes, but the line may keep its colours.
    ("SIGILL", end_by_signal(signal.SIGILL), ENDED_LINE[0], False),
]


@pytest.mark.parametrize("end, shown, plain", [case[1:] for case in ENDINGS],
                         ids=[case[0] for case in ENDINGS])
def test_a_line_left_leaves_no_view_behind(calc, end, shown, plain):
    text, classes, parentheses, note = ENDED_LINE
    with Screen(calc, 60, COLUMNS, env={"TERM": "xterm-256color", "NO_COLOR": None,
                                        "LANG": "C.UTF-8"}, child=no_core) as t:
        t.session.ready()
        type_drawn(t, [text])
        wait_for_view(t, COLOUR, text, classes, parentheses, len(text), note)
        end(t)
        assert problems_left(t, shown, note, plain) == [], t.show_marked()


def test_a_stop_leaves_no_view_behind_and_fg_draws_it_again(calc):
    """Ctrl-Z under a job-control shell: while stopped, nothing of the view;
    after fg, the view again; after Enter, nothing of it."""
    text, classes, parentheses, note = ENDED_LINE
    shell = JobControlShell()
    try:
        with Screen(calc, 60, COLUMNS, env={"TERM": "xterm-256color", "NO_COLOR": None,
                                            "LANG": "C.UTF-8"}, child=shell.child) as t:
            shell.started()
            s = t.session
            s.reader = shell.job
            s.ready()
            type_drawn(t, [text])
            wait_for_view(t, COLOUR, text, classes, parentheses, len(text), note)
            s.type(CTRL["Z"])
            assert shell.report() == b"stopped %d\n" % signal.SIGTSTP
            s.read_until(re.escape(b"[1]+  Stopped"))
            assert problems_left(t, text, note) == [], t.show_marked()
            shell.go_on()
            s.read_until(re.escape(PROMPT), 2)
            wait_for_view(t, COLOUR, text, classes, parentheses, len(text), note)
            s.enter()
            assert problems_left(t, text, note) == [], t.show_marked()
            s.type(CTRL_D)
            assert shell.report() == b"ended 0\n"
    finally:
        shell.close()
