#include "terminal/screen/lineDrawing.h"

#include <algorithm>
#include <climits>

#include "terminal/characters/characterKinds.h"

namespace {

bool comesBefore(Place a, Place b) {
    return a.row < b.row || (a.row == b.row && a.column < b.column);
}

bool sameCell(const LineLayout& a, const LineLayout& b, std::size_t at) {
    const Cell& x = a.cells[at];
    const Cell& y = b.cells[at];
    return x.place == y.place && x.width == y.width && x.attribute == y.attribute &&
           bytesOf(a, x) == bytesOf(b, y);
}

// Writes `cell` in its attribute; `pen` is the attribute the terminal
// writes in, which is then the cell's.
void writeCell(const LineLayout& layout, const Cell& cell, const TerminalCapabilities& can,
               Attribute& pen, std::string& out) {
    changeAttribute(can, pen, cell.attribute, out);
    pen = cell.attribute;
    out += bytesOf(layout, cell);
}

// The terminal's own attribute again, before anything but a cell is written.
void endAttribute(const TerminalCapabilities& can, Attribute& pen, std::string& out) {
    changeAttribute(can, pen, Attribute{}, out);
    pen = Attribute{};
}

// Writes the cells of `row` from column `from` up to column `to` again;
// the terminal shows them already, so this moves the cursor right.
void rewrite(const LineLayout& layout, int row, int from, int to, const TerminalCapabilities& can,
             std::string& out) {
    Attribute pen;
    for (const Cell& cell : layout.cells) {
        if (cell.place.row == row && cell.place.column >= from && cell.place.column < to) {
            writeCell(layout, cell, can, pen, out);
        }
    }
    endAttribute(can, pen, out);
}

// Moves the cursor from `from` to `to`, over what `layout` shows there.
// From another row it goes to the row's start first: straight up or down
// it could land inside a double-width character. `apart` is the full row
// that did not wrap (fullRowNotWrapped), or -1: a move past it writes that
// row to its end again and a blank after it, so that autowrap takes the
// line on into the next row, as where the line was written across the
// row's end. Whether it did.
bool moveTo(Place from, Place to, const LineLayout& layout, const TerminalCapabilities& can,
            int apart, std::string& out) {
    const bool past = apart >= 0 && from.row <= apart && to.row > apart;
    if (past) {
        moveTo(from, {apart, 0}, layout, can, -1, out);
        rewrite(layout, apart, 0, layout.columns, can, out);
        out += " \r";
        from = {apart + 1, 0};
    }
    if (from == to) {
        return past;
    }
    if (from.row != to.row) {
        for (; from.row > to.row; --from.row) {
            out += can.up;
        }
        for (; from.row < to.row; ++from.row) {
            out += "\r\n";
        }
        from.column = INT_MAX;
    }
    if (to.column < from.column) {
        out += '\r';
        from.column = 0;
    }
    rewrite(layout, to.row, from.column, to.column, can, out);
    return past;
}

// fullRowNotWrapped for this terminal: one without autowrap (no `am`)
// wraps no row, the editor starts each of its rows.
int apartRow(const LineLayout& shown, bool blank, const TerminalCapabilities& can) {
    return can.autoMargins ? fullRowNotWrapped(shown, blank) : -1;
}

// Writes cells of `layout` from `first` on, the cursor at the first one's
// place; where it is after them. `toEnd` says that the cursor is to go to
// the end of the line next. Where the last cell is written, `blank` says
// whether a blank was written after it (Drawing::blankAtEnd).
Place writeCells(const LineLayout& layout, std::size_t first, Place at, bool toEnd,
                 const TerminalCapabilities& can, bool& blank, std::string& out) {
    Attribute pen;
    for (std::size_t index = first; index < layout.cells.size(); ++index) {
        const Cell& cell = layout.cells[index];
        if (at.row < cell.place.row) {
            endAttribute(can, pen, out);
        }
        for (; at.row < cell.place.row; ++at.row) {
            out += "\r\n";
            at.column = 0;
        }
        writeCell(layout, cell, can, pen, out);
        at.column += cell.width;
        blank = false;
        if (at.column < layout.columns) {
            continue;
        }
        if (index + 1 == layout.cells.size() && !toEnd && (can.magicMargins || !can.autoMargins)) {
            // The line ends where its last row ends, and the cursor goes
            // elsewhere: from the start of that row, so that no row is
            // added below the line (at the bottom, by scrolling the screen).
            endAttribute(can, pen, out);
            out += '\r';
            at.column = 0;
            continue;
        }
        // The cursor is taken to the start of the next row, whether the
        // terminal has already put it there, holds it at the row's end
        // until the next character, or keeps it in the last column.
        endAttribute(can, pen, out);
        out += can.autoMargins ? " \r" : "\r\n";
        blank = can.autoMargins;
        ++at.row;
        at.column = 0;
    }
    endAttribute(can, pen, out);
    return at;
}

// What of `single`, a line laid out on one row, is shown `width`
// cells wide from its column `offset`. A double-width character cut by an
// edge shows as spaces.
LineLayout window(const LineLayout& single, int offset, int width) {
    LineLayout shown;
    shown.columns = width;
    for (const Cell& cell : single.cells) {
        const int first = std::max(cell.place.column - offset, 0);
        const int last = std::min(cell.place.column - offset + cell.width, width);
        if (first >= last) {
            continue;
        }
        const bool whole = last - first == cell.width;
        const std::string spaces(static_cast<std::size_t>(last - first), ' ');
        const std::string_view bytes = whole ? bytesOf(single, cell) : spaces;
        const Attribute attribute = whole ? cell.attribute : Attribute{};
        shown.cells.push_back(
            {{0, first}, last - first, shown.bytes.size(), bytes.size(), attribute});
        shown.bytes.append(bytes);
        shown.end.column = last;
    }
    return shown;
}

// What of `note` a row shows in `room` columns: its printable ASCII.
std::string noteText(std::string_view note, int room) {
    std::string text;
    for (const char byte : note) {
        if (static_cast<int>(text.size()) >= room) {
            break;
        }
        if (isPrintableAscii(static_cast<unsigned char>(byte))) {
            text += byte;
        }
    }
    return text;
}

// Appends `note` in `attribute`, the terminal's own attribute after it.
void writeNote(std::string_view note, const Attribute& attribute, const TerminalCapabilities& can,
               std::string& out) {
    Attribute pen;
    changeAttribute(can, pen, attribute, out);
    pen = attribute;
    out += note;
    endAttribute(can, pen, out);
}

// The gap between the line and a note after it on the same row.
constexpr int noteGap = 2;

// The line on one row, around the cursor, with the note after it where it
// fits; `single` is where the line is laid out on that row.
void drawSideways(std::wstring_view line, std::size_t cursor, const ShownView& view,
                  ScreenSize screen, const TerminalCapabilities& can, Drawing& drawing,
                  LineLayout& single, std::string& out) {
    if (!drawing.sideways) {
        // From rows to one row: the first, with what was below it cleared.
        out += '\r';
        for (int row = drawing.cursor.row; row > 0; --row) {
            out += can.up;
        }
        clearFromRowStart(can, screen.columns, out);
        drawing = Drawing{};
        drawing.sideways = true;
    }
    // Never the last column: the row never moves on to the next.
    const int width = std::max(screen.columns - 1, 1);
    std::wstring flat(line);
    std::replace(flat.begin(), flat.end(), L'\n', L' ');
    layOut(flat, view.attributes, INT_MAX, single);
    const int at = placeOf(single, cursor).column;
    int& offset = drawing.offset;
    if (at < offset || at >= offset + width) {
        offset = std::max(0, at - width / 2);
    }
    // No more blank room after the end of the line than there must be.
    offset = std::min(offset, std::max(0, single.end.column - (width - 1)));

    LineLayout shown = window(single, offset, width);
    const int before = std::min(std::max(drawing.shown.end.column, drawing.noteEnd), width);
    out += '\r';
    Attribute pen;
    for (const Cell& cell : shown.cells) {
        writeCell(shown, cell, can, pen, out);
    }
    endAttribute(can, pen, out);
    // The note only whole, and only where the whole line is shown.
    int end = shown.end.column;
    const std::string note = noteText(view.note, width);
    const bool noteFits =
        offset == 0 && !note.empty() && end + noteGap + static_cast<int>(note.size()) <= width;
    drawing.noteShown = noteFits;
    drawing.note = noteFits ? note : std::string();
    if (noteFits) {
        out.append(static_cast<std::size_t>(noteGap), ' ');
        writeNote(note, view.noteAttribute, can, out);
        end += noteGap + static_cast<int>(note.size());
    }
    drawing.noteEnd = end;
    out.append(static_cast<std::size_t>(std::max(before - end, 0)), ' ');
    out += '\r';
    const Place target{0, at - offset};
    rewrite(shown, 0, 0, target.column, can, out);
    drawing.shown = std::move(shown);
    drawing.cursor = target;
}

// Whether the screen has a row under the line for a note.
bool hasNoteRow(const LineLayout& next, ScreenSize screen) {
    return screen.rows <= 0 || next.end.row + 1 < screen.rows;
}

// The note on the row under the row the line ends on, after what was there
// is cleared: both where the line or the note changed. The cursor is left
// on the note's row, or where it was.
void drawNote(const LineLayout& next, const ShownView& view, bool changed, ScreenSize screen,
              const TerminalCapabilities& can, Drawing& drawing, bool& blank, std::string& out) {
    const std::string note = hasNoteRow(next, screen)
                                 ? noteText(view.note, std::max(next.columns - 1, 0))
                                 : std::string();
    const bool clear = drawing.noteShown && (changed || note != drawing.note);
    const bool write = !note.empty() && (changed || note != drawing.note || !drawing.noteShown);
    if (!clear && !write) {
        return;
    }
    blank = moveTo(drawing.cursor, next.end, next, can, apartRow(next, blank, can), out) || blank;
    drawing.cursor = next.end;
    if (clear) {
        clearToEnd(can, next.end.column, next.columns, out);
        blank = blank || (next.end.column == 0 && next.columns > 1);
    }
    drawing.noteShown = !note.empty();
    drawing.note = note;
    if (note.empty()) {
        return;
    }
    out += "\r\n";
    writeNote(note, view.noteAttribute, can, out);
    drawing.cursor = {next.end.row + 1, static_cast<int>(note.size())};
}

} // namespace

int fullRowNotWrapped(const LineLayout& shown, bool blankAtEnd) {
    return !blankAtEnd && lastCellFillsItsRow(shown) ? shown.end.row - 1 : -1;
}

void drawLine(std::wstring_view line, std::size_t cursor, ScreenSize screen,
              const TerminalCapabilities& can, Drawing& drawing, std::string& out) {
    drawLine(line, cursor, ShownView{}, screen, can, drawing, out);
}

void drawLine(std::wstring_view line, std::size_t cursor, const ShownView& view, ScreenSize screen,
              const TerminalCapabilities& can, Drawing& drawing, std::string& out) {
    LineLayout next;
    layOut(line, view.attributes, std::max(screen.columns, 1), next);
    const bool fits = screen.rows <= 0 || next.end.row < screen.rows;
    if (!drawsRows(can) || !fits) {
        drawSideways(line, cursor, view, screen, can, drawing, next, out);
        return;
    }
    if (drawing.sideways) {
        // From one row to rows: that row, cleared.
        out += '\r';
        clearFromRowStart(can, screen.columns, out);
        drawing = Drawing{};
    }
    const LineLayout& old = drawing.shown;
    std::size_t same = 0;
    if (old.columns == next.columns) {
        const std::size_t both = std::min(old.cells.size(), next.cells.size());
        while (same < both && sameCell(old, next, same)) {
            ++same;
        }
    }
    // Cells drawn at another width are all to be drawn again.
    const bool otherWidth = old.columns != next.columns && !old.cells.empty();
    const bool changed =
        same < old.cells.size() || same < next.cells.size() || old.end != next.end || otherWidth;
    const Place target = placeOf(next, cursor);
    bool blank = drawing.blankAtEnd;
    if (changed) {
        // What is drawn anew begins where either line first differs: where a
        // newline now ends a row, what the old line had after it on that row
        // is to go too.
        const Place from = same < next.cells.size() ? next.cells[same].place : next.end;
        const Place gone = same < old.cells.size() ? old.cells[same].place : old.end;
        const Place start = comesBefore(gone, from) ? gone : from;
        // The rows up to `start` are the same in both.
        blank = moveTo(drawing.cursor, start, next, can, apartRow(old, blank, can), out) || blank;
        // Past the end of what was drawn the screen is blank already, but
        // for a note under the line: where the line now goes on to the
        // note's row, that row is cleared whole first. tmux takes a row to
        // be as long as the most written on it since it was cleared whole,
        // and the line that autowrap carries on to the row would take in
        // the note's cleared cells, so that laid out again at another width
        // it would have blank room after its end, on rows of its own.
        const bool ontoNote = drawing.noteShown && next.end.row > old.end.row;
        if (same < old.cells.size() || old.end != start || ontoNote) {
            clearToEnd(can, start.column, next.columns, out);
            // From a row's start that writes a blank there.
            blank = start == next.end && start.column == 0 && next.columns > 1;
            // A note under the line went with the rest.
            drawing.noteShown = false;
        }
        drawing.cursor = writeCells(next, same, start, target == next.end, can, blank, out);
    }
    drawNote(next, view, changed, screen, can, drawing, blank, out);
    blank = moveTo(drawing.cursor, target, next, can, apartRow(next, blank, can), out) || blank;
    drawing.shown = std::move(next);
    drawing.cursor = target;
    drawing.blankAtEnd = blank;
}

void clearToEnd(const TerminalCapabilities& can, int column, int columns, std::string& out) {
    if (can.clearToEnd.empty()) {
        return;
    }
    if (column == 0 && columns > 1) {
        // Not the whole screen, even where the line begins at its top: some
        // terminals (tmux) move a screen cleared whole into their history.
        out += ' ';
        out += can.clearToEnd;
        out += '\r';
        return;
    }
    out += can.clearToEnd;
}

void clearFromRowStart(const TerminalCapabilities& can, int columns, std::string& out) {
    clearToEnd(can, 0, columns, out);
    if (!can.clearToEnd.empty() && columns > 1) {
        // The blank that kept ed off the screen's top cleared too.
        out += can.clearLine;
    }
}

bool drawsRows(const TerminalCapabilities& can) {
    return !can.up.empty() && !can.clearToEnd.empty();
}

void goToEnd(const TerminalCapabilities& can, Drawing& drawing, std::string& out) {
    const LineLayout& shown = drawing.shown;
    const int apart = apartRow(shown, drawing.blankAtEnd, can);
    drawing.blankAtEnd =
        moveTo(drawing.cursor, shown.end, shown, can, apart, out) || drawing.blankAtEnd;
    drawing.cursor = shown.end;
}

bool endsAtARowStart(const Drawing& drawing) {
    const LineLayout& shown = drawing.shown;
    return !drawing.sideways && shown.end.column == 0 && !shown.cells.empty();
}

void leaveLine(const TerminalCapabilities& can, Drawing& drawing, std::string& out) {
    goToEnd(can, drawing, out);
    if (drawing.noteShown && drawing.sideways) {
        out.append(static_cast<std::size_t>(std::max(drawing.noteEnd - drawing.cursor.column, 0)),
                   ' ');
    } else if (drawing.noteShown) {
        clearToEnd(can, drawing.cursor.column, drawing.shown.columns, out);
    }
    if (!endsAtARowStart(drawing)) {
        out += "\r\n";
    }
    drawing = Drawing{};
}
