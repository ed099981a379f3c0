"""infix-calc at a pseudo-terminal whose screen is modelled by pyte, a
terminal that keeps its rows when its width changes, and what the screen
tests find wrong with what it shows.

The screen keeps each cell's colours and attributes, dim (SGR 2) among them,
which pyte itself drops, and the rows scrolled off its top, so that what a
line's view leaves behind can be looked for everywhere the terminal would
still show it."""

from collections import namedtuple

import pyte
from pyte import modes
from pyte.screens import Char, Margins

from pty_session import Session, last_prompt_row, problems_under_prompt, set_size, wrapped


class Cell(namedtuple("Cell", Char._fields + ("dim",))):
    """A character on the screen with its colours and attributes."""

    __slots__ = ()

    def __new__(cls, data, fg="default", bg="default", bold=False, italics=False,
                underscore=False, strikethrough=False, reverse=False, dim=False):
        return super().__new__(cls, data, fg, bg, bold, italics, underscore, strikethrough,
                               reverse, dim)


# SGR parameters that take the next ones as their arguments: 38 and 48, a
# colour of the 256 (5;n) or a direct one (2;r;g;b).
COLOUR_ARGUMENTS = {5: 1, 2: 3}


def rendition_changes(attrs):
    """The parameters of one SGR sequence that change the intensity: 0, 2
    (faint) and 22 (normal intensity, neither bold nor faint), leaving out
    the arguments of an extended colour."""
    attrs = list(attrs) or [0]
    at = 0
    while at < len(attrs):
        value = attrs[at]
        if value in (38, 48) and at + 1 < len(attrs):
            at += 1 + COLOUR_ARGUMENTS.get(attrs[at + 1], 0)
        elif value in (0, 2, 22):
            yield value
        at += 1


class AttributeScreen(pyte.Screen):
    """pyte's screen, each cell a Cell, and `scrollback`, the rows that
    scrolled off the top of the whole screen, oldest first."""

    def __init__(self, columns, lines):
        self.scrollback = []
        super().__init__(columns, lines)

    @property
    def default_char(self):
        return Cell(" ", reverse=modes.DECSCNM in self.mode)

    def reset(self):
        super().reset()
        self.cursor.attrs = self.default_char

    def select_graphic_rendition(self, *attrs, **options):
        dim = self.cursor.attrs.dim
        super().select_graphic_rendition(*attrs, **options)
        for value in rendition_changes(attrs):
            dim = value == 2
        self.cursor.attrs = self.cursor.attrs._replace(dim=dim)

    def index(self):
        top, bottom = self.margins or Margins(0, self.lines - 1)
        if top == 0 and self.cursor.y == bottom:
            self.scrollback.append(row_cells(self.buffer[top], self.columns))
        super().index()


def row_cells(line, columns):
    """The cells of a row of the screen, but the second halves of wide
    characters."""
    cells = [line[x] for x in range(columns)]
    return [cell for cell in cells if cell.data]


# pyte's name for colour 3, which terminfo names yellow (COLOR_YELLOW).
COLOUR_NAMES = {"brown": "yellow"}


def marks(cell):
    """The attributes of a cell, as the tests name them: fg=cyan, bold,
    dim, underline, reverse, ..."""
    found = []
    for layer in ("fg", "bg"):
        colour = getattr(cell, layer)
        if colour != "default":
            found.append("%s=%s" % (layer, COLOUR_NAMES.get(colour, colour)))
    found += [name for name, field in (("bold", "bold"), ("dim", "dim"), ("italic", "italics"),
                                       ("underline", "underscore"), ("strike", "strikethrough"),
                                       ("reverse", "reverse")) if getattr(cell, field)]
    return tuple(found)


def marked_row(cells):
    """A row as text with its attributes: each run of cells with the same
    attributes but none in [fg=cyan,bold]...[/], trailing blanks cut."""
    text = ""
    current = ()
    for cell in cells:
        found = marks(cell)
        if found != current:
            text += "[/]" if current else ""
            text += "[%s]" % ",".join(found) if found else ""
            current = found
        text += cell.data
    text += "[/]" if current else ""
    return text.rstrip()


class Screen:
    """A pyte screen that infix-calc writes on; it answers the calculator's
    questions (where the cursor is) unless told not to."""

    def __init__(self, calc, rows, columns, answers=True, env=None, child=None, utf8=True):
        self.screen = AttributeScreen(columns, rows)
        stream = pyte.ByteStream(self.screen)
        if not utf8:
            # A terminal of one byte for each character, as ISO-8859-1 has.
            stream.select_other_charset("@")
        self.session = Session(calc, env=env, rows=rows, columns=columns, feed=stream.feed,
                               child=child)
        self.screen.write_process_input = self.answer if answers else lambda text: None

    def answer(self, text):
        self.session.type_bytes(text.encode())

    def rows(self):
        return [row.rstrip() for row in self.screen.display]

    def cursor(self):
        return self.screen.cursor.y, self.screen.cursor.x

    def cells(self):
        """The rows of the screen as cells (see row_cells)."""
        return [row_cells(self.screen.buffer[y], self.screen.columns)
                for y in range(self.screen.lines)]

    def every_row(self):
        """The rows scrolled off the top and those of the screen, as cells."""
        return self.screen.scrollback + self.cells()

    def marked_rows(self):
        """The rows of the screen as text with their attributes (see
        marked_row)."""
        return [marked_row(cells) for cells in self.cells()]

    def show_marked(self):
        return "\n".join("%2d|%s" % (number, row) for number, row in enumerate(self.marked_rows()))

    def show(self):
        return "\n".join("%2d|%s" % (number, row) for number, row in enumerate(self.rows()))

    def wait_until(self, problems, what):
        """Reads until `problems()` finds none."""
        found = []

        def done():
            found[:] = problems()
            return not found

        try:
            self.session.wait_for(done, what)
        except AssertionError:
            raise AssertionError("%s: %s; the screen shows:\n%s"
                                 % (what, "; ".join(found), self.show())) from None

    def resize(self, rows, columns):
        # The model first: what the calculator draws for the new size must
        # land on the new screen.
        self.screen.resize(rows, columns)
        set_size(self.session.fd, rows, columns)

    def rows_above_prompt(self, columns, prompt=None):
        """The rows above the last prompt line (see last_prompt_row), cut to
        `columns`."""
        rows = self.rows()
        return [row[:columns].rstrip() for row in rows[:last_prompt_row(rows, prompt)]]

    def __enter__(self):
        self.session.__enter__()
        return self

    def __exit__(self, *exception):
        self.session.close()


def problems_of_screen(t, top, cursor):
    """What is wrong with a screen that must show the rows `top` and nothing
    under them, with the cursor at `cursor`."""
    rows = t.rows()
    problems = []
    if rows != top + [""] * (len(rows) - len(top)):
        problems.append("expected rows %r" % top)
    if t.cursor() != cursor:
        problems.append("cursor at %r, expected %r" % (t.cursor(), cursor))
    return problems


def problems_of_line(t, text, offset, columns, prompt_shown=None):
    """What is wrong with the line being edited: it must be under the last
    prompt line (as the terminal shows it, see last_prompt_row), wrapped
    `columns` wide, with the cursor at `offset` in it, and nothing under
    it."""
    rows = t.rows()
    problems = problems_under_prompt(rows, text, columns, prompt_shown)
    prompt = last_prompt_row(rows, prompt_shown)
    if prompt is None:
        return problems
    cursor = (prompt + 1 + offset // columns, offset % columns)
    if t.cursor() != cursor:
        problems.append("cursor at %r, expected %r" % (t.cursor(), cursor))
    return problems


def problems_after_resize(t, text, offset, columns, above, exact, prompt_shown=None):
    """What is wrong after a resize: besides the line, above the prompt line
    nothing may go but blank rows and the rows scrolled off the top to make
    room for the line (`above` are the rows that were there, cut to the new
    width), and where the redraw is `exact` the prompt line stays on its row
    unless the screen had to scroll, with the rows above it as they were,
    scrolled as far as it had to."""
    problems = problems_of_line(t, text, offset, columns, prompt_shown)
    rows = t.rows()
    prompt = last_prompt_row(rows, prompt_shown)
    if problems or prompt is None:
        return problems
    needed = max(len(wrapped(text, columns)), offset // columns + 1)
    return problems + problems_above_prompt(rows, prompt, above, needed, exact, rows_kept=True)


def problems_above_prompt(rows, prompt, above, needed, exact, rows_kept):
    """What is wrong above the prompt line, on row `prompt`, after a resize
    (see problems_after_resize) when the line takes `needed` rows; with
    `rows_kept` an exact redraw must also leave the rows above it as they
    were, scrolled as far as it had to."""
    expected = min(len(above), len(rows) - 1 - needed)
    scrolled = len(above) - expected
    kept = [row for row in rows[:prompt] if row]
    before = [row for row in above if row]
    problems = []
    if kept != before[len(before) - len(kept):] or len(kept) < len(
            [row for row in above[scrolled:] if row]):
        problems.append("the rows above the prompt line changed")
    if exact and prompt != expected:
        problems.append("the prompt line is on row %d, not %d" % (prompt, expected))
    elif exact and rows_kept and rows[:prompt] != above[scrolled:]:
        problems.append("the rows above the prompt line are not those that were there")
    return problems


def line_drawn(t):
    """The rows under the last prompt line up to the last one written on or
    with the cursor, and the cursor's place from the start of the first."""
    rows = t.rows()
    prompt = last_prompt_row(rows)
    if prompt is None:
        return None
    row, column = t.cursor()
    last = max([prompt + 1 + n for n, text in enumerate(rows[prompt + 1:]) if text] + [row])
    return rows[prompt + 1:last + 1], (row - prompt - 1, column)


def problems_after_resize_as_drawn(t, drawn, above, exact):
    """What is wrong after a resize, where `drawn` is the line as it is drawn
    from the start at the new width (see problems_after_resize)."""
    rows = t.rows()
    prompt = last_prompt_row(rows)
    if prompt is None:
        return ["no prompt line"]
    problems = []
    if line_drawn(t) != drawn:
        problems.append("the line is not drawn as from the start: %r" % (drawn,))
    elif any(rows[prompt + 1 + len(drawn[0]):]):
        problems.append("rows under the line")
    return problems + problems_above_prompt(rows, prompt, above, len(drawn[0]), exact,
                                            rows_kept=False)

