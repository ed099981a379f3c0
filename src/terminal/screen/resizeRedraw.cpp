#include "terminal/screen/resizeRedraw.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Rows taken by `cells` cells laid out again `columns` wide; a line takes
// one row even when empty.
int rowsOf(int cells, int columns) {
    return std::max(1, (cells + columns - 1) / columns);
}

// How far each row up to `last` is written.
std::vector<int> rowWidths(const LineLayout& shown, int last) {
    std::vector<int> widths(static_cast<std::size_t>(std::max(last, 0)) + 1, 0);
    for (const Cell& cell : shown.cells) {
        if (cell.place.row <= last) {
            int& width = widths[static_cast<std::size_t>(cell.place.row)];
            width = std::max(width, cell.place.column + cell.width);
        }
    }
    return widths;
}

// The cells of `drawing` as a terminal lays out each line it was sent again
// at `columns`: rows that autowrap joined (a row filled, and the next
// character wrapped from its pending wrap) are one line; a row that a
// newline ended ends its line, as does a row that the line filled and whose
// pending wrap the cursor left without wrapping (fullRowNotWrapped). A
// blank at the line's end is a cell of it to the terminal.
Drawing wrappedAgain(const Drawing& drawing, int columns) {
    const LineLayout& old = drawing.shown;
    const Place cursor = drawing.cursor;
    const int lastRow = std::max(old.end.row, cursor.row);
    const std::vector<int> widths = rowWidths(old, lastRow);
    const bool blank = drawing.blankAtEnd;
    const int apart = fullRowNotWrapped(old, blank);
    Drawing after;
    after.shown.columns = columns;
    after.shown.bytes = old.bytes;
    RowWalk rows(columns);
    int lineRow = 0;     // the old row that the line being laid out again began on
    bool placed = false; // whether the cursor has its new place
    const auto placeCursor = [&](bool here, Place place) {
        if (here && !placed) {
            after.cursor = place;
            placed = true;
        }
    };
    std::size_t next = 0;
    for (int row = 0; row <= lastRow; ++row) {
        // How far into its line the cursor is, if it is in this one.
        const int into = (cursor.row - lineRow) * old.columns + cursor.column;
        for (; next < old.cells.size() && old.cells[next].place.row == row; ++next) {
            Cell cell = old.cells[next];
            const int offset = (row - lineRow) * old.columns + cell.place.column;
            cell.place = rows.putWhereItFits(cell.width);
            placeCursor(cursor.row >= lineRow && offset >= into, cell.place);
            after.shown.cells.push_back(cell);
        }
        const int width = widths[static_cast<std::size_t>(row)];
        if ((width < old.columns || row == apart) && row < lastRow) {
            placeCursor(cursor.row <= row, rows.afterLastCell());
            // A row with none of the line's cells is a line of its own to
            // the terminal, even after a row that its last cell filled.
            rows.endLine(width == 0);
            lineRow = row + 1;
        }
    }
    after.shown.end = rows.at();
    placeCursor(blank && cursor == old.end, rows.at());
    placeCursor(true, rows.afterLastCell());
    after.blankAtEnd = blank;
    return after;
}

// Whether a terminal that kept its rows can answer `column` for a cursor
// that was at `kept`: there, or, where that is past the last column, in
// the last column (xterm) or the pending wrap after it.
bool fitsKeptRows(Place kept, int columns, int column) {
    return column == kept.column ||
           (kept.column >= columns && (column == columns - 1 || column == columns));
}

} // namespace

ResizeGuesses guessesAfterResize(const Drawing& drawing, int columns) {
    return {drawing.cursor, wrappedAgain(drawing, columns).cursor};
}

Drawing shownAfterResize(const Drawing& drawing, int columns, Reflow reflow) {
    if (reflow == Reflow::wrapsAgain) {
        return wrappedAgain(drawing, columns);
    }
    // The rows as they were, cut at the new width.
    Drawing after = drawing;
    LineLayout& shown = after.shown;
    shown.columns = columns;
    shown.cells.erase(std::remove_if(shown.cells.begin(), shown.cells.end(),
                                     [columns](const Cell& cell) {
                                         return cell.place.column + cell.width > columns;
                                     }),
                      shown.cells.end());
    // A place past the new width is at the end of its row, where the
    // terminal's column is not known; an end there is the next row's start.
    after.cursor.column = std::min(after.cursor.column, columns);
    if (shown.end.column >= columns) {
        shown.end = {shown.end.row + 1, 0};
        after.blankAtEnd = false;
    }
    return after;
}

bool needsAnswer(const ResizeGuesses& guesses, const TerminalCapabilities& can) {
    return drawsRows(can) && guesses.keptRows.row != guesses.wrappedAgain.row;
}

Reflow reflowFrom(const ResizeGuesses& guesses, int columns, int answer, Reflow known) {
    if (answer < 0) {
        return known;
    }
    const bool kept = fitsKeptRows(guesses.keptRows, columns, answer);
    const bool wrapped = answer == guesses.wrappedAgain.column;
    if (wrapped && answer == columns) {
        // The pending wrap at the end of the row where the line laid out
        // again ends. A terminal that kept its rows moves a cursor past the
        // new width into the last column (xterm, the Linux console); pyte
        // alone leaves it where it was, which looks the same where that
        // was just past the last column.
        return Reflow::wrapsAgain;
    }
    if (kept != wrapped) {
        return kept ? Reflow::keepsRows : Reflow::wrapsAgain;
    }
    return kept ? known : Reflow::unknown;
}

Restart restartAfterResize(const ResizeGuesses& guesses, Reflow reflow, int columns,
                           int promptWidth) {
    if (guesses.keptRows.row == guesses.wrappedAgain.row || reflow == Reflow::keepsRows) {
        return {guesses.keptRows.row, false};
    }
    if (reflow == Reflow::wrapsAgain) {
        return {guesses.wrappedAgain.row, false};
    }
    const int kept = guesses.keptRows.row + 1;
    const int wrapped = guesses.wrappedAgain.row + rowsOf(promptWidth, columns);
    return {std::max(kept, wrapped), true};
}

bool resizeDrawing(Drawing& drawing, const ResizeGuesses& guesses, int columns, int answer,
                   int promptWidth, const TerminalCapabilities& can, Reflow& reflow,
                   std::string& out) {
    if (!drawsRows(can)) {
        // The line is on one row. Where that row is wider than the screen
        // is now, the terminal has cut it or wrapped it again, and it has
        // no way up and none to clear: the line is shown on the next row.
        out += '\r';
        if (drawing.shown.end.column >= columns) {
            out += "\r\n";
            drawing = Drawing{};
        }
        return false;
    }
    reflow = reflowFrom(guesses, columns, answer, reflow);
    if (reflow != Reflow::unknown && !drawing.sideways) {
        drawing = shownAfterResize(drawing, columns, reflow);
        return false;
    }
    const Restart restart = restartAfterResize(guesses, reflow, columns, promptWidth);
    out += '\r';
    for (int row = 0; row < restart.rowsUp; ++row) {
        out += can.up;
    }
    clearToEnd(can, 0, columns, out);
    drawing = Drawing{};
    return restart.withPrompt;
}
