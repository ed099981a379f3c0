#include "terminal/screen/lineDrawing.h"

#include <algorithm>
#include <climits>

namespace {

bool comesBefore(Place a, Place b) {
    return a.row < b.row || (a.row == b.row && a.column < b.column);
}

bool sameCell(const LineLayout& a, const LineLayout& b, std::size_t at) {
    const Cell& x = a.cells[at];
    const Cell& y = b.cells[at];
    return x.place == y.place && x.width == y.width && bytesOf(a, x) == bytesOf(b, y);
}

// Writes the cells of `row` from column `from` up to column `to` again;
// the terminal shows them already, so this moves the cursor right.
void rewrite(const LineLayout& layout, int row, int from, int to, std::string& out) {
    for (const Cell& cell : layout.cells) {
        if (cell.place.row == row && cell.place.column >= from && cell.place.column < to) {
            out += bytesOf(layout, cell);
        }
    }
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
        rewrite(layout, apart, 0, layout.columns, out);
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
    rewrite(layout, to.row, from.column, to.column, out);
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
    for (std::size_t index = first; index < layout.cells.size(); ++index) {
        const Cell& cell = layout.cells[index];
        for (; at.row < cell.place.row; ++at.row) {
            out += "\r\n";
            at.column = 0;
        }
        out += bytesOf(layout, cell);
        at.column += cell.width;
        blank = false;
        if (at.column < layout.columns) {
            continue;
        }
        if (index + 1 == layout.cells.size() && !toEnd && (can.magicMargins || !can.autoMargins)) {
            // The line ends where its last row ends, and the cursor goes
            // elsewhere: from the start of that row, so that no row is
            // added below the line (at the bottom, by scrolling the screen).
            out += '\r';
            at.column = 0;
            continue;
        }
        // The cursor is taken to the start of the next row, whether the
        // terminal has already put it there, holds it at the row's end
        // until the next character, or keeps it in the last column.
        out += can.autoMargins ? " \r" : "\r\n";
        blank = can.autoMargins;
        ++at.row;
        at.column = 0;
    }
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
        shown.cells.push_back({{0, first}, last - first, shown.bytes.size(), bytes.size()});
        shown.bytes.append(bytes);
        shown.end.column = last;
    }
    return shown;
}

// The line on one row, around the cursor; `single` is where it is laid out
// on that row.
void drawSideways(std::wstring_view line, std::size_t cursor, ScreenSize screen,
                  const TerminalCapabilities& can, Drawing& drawing, LineLayout& single,
                  std::string& out) {
    if (!drawing.sideways) {
        // From rows to one row: the first, with what was below it cleared.
        out += '\r';
        for (int row = drawing.cursor.row; row > 0; --row) {
            out += can.up;
        }
        clearToEnd(can, 0, screen.columns, out);
        drawing = Drawing{};
        drawing.sideways = true;
    }
    // Never the last column: the row never moves on to the next.
    const int width = std::max(screen.columns - 1, 1);
    std::wstring flat(line);
    std::replace(flat.begin(), flat.end(), L'\n', L' ');
    layOut(flat, INT_MAX, single);
    const int at = placeOf(single, cursor).column;
    int& offset = drawing.offset;
    if (at < offset || at >= offset + width) {
        offset = std::max(0, at - width / 2);
    }
    // No more blank room after the end of the line than there must be.
    offset = std::min(offset, std::max(0, single.end.column - (width - 1)));

    LineLayout shown = window(single, offset, width);
    const int before = std::min(drawing.shown.end.column, width);
    out += '\r';
    out += shown.bytes;
    out.append(static_cast<std::size_t>(std::max(before - shown.end.column, 0)), ' ');
    out += '\r';
    const Place target{0, at - offset};
    rewrite(shown, 0, 0, target.column, out);
    drawing.shown = std::move(shown);
    drawing.cursor = target;
}

} // namespace

int fullRowNotWrapped(const LineLayout& shown, bool blankAtEnd) {
    return !blankAtEnd && lastCellFillsItsRow(shown) ? shown.end.row - 1 : -1;
}

void drawLine(std::wstring_view line, std::size_t cursor, ScreenSize screen,
              const TerminalCapabilities& can, Drawing& drawing, std::string& out) {
    LineLayout next;
    layOut(line, std::max(screen.columns, 1), next);
    const bool fits = screen.rows <= 0 || next.end.row < screen.rows;
    if (!drawsRows(can) || !fits) {
        drawSideways(line, cursor, screen, can, drawing, next, out);
        return;
    }
    if (drawing.sideways) {
        // From one row to rows: that row, cleared.
        out += '\r';
        clearToEnd(can, 0, screen.columns, out);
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
        // Past the end of what was drawn the screen is blank already.
        if (same < old.cells.size() || old.end != start) {
            clearToEnd(can, start.column, next.columns, out);
            // From a row's start that writes a blank there.
            blank = start == next.end && start.column == 0 && next.columns > 1;
        }
        drawing.cursor = writeCells(next, same, start, target == next.end, can, blank, out);
    }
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
    if (!endsAtARowStart(drawing)) {
        out += "\r\n";
    }
    drawing = Drawing{};
}
