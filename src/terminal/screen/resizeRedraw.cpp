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

// Where a terminal that lays out again what it was sent puts one cell after
// another on rows `columns` wide: a double-width character that does not
// fit at the end of a row begins the next one.
struct Rows {
    int columns;
    Place at;

    Place put(int width) {
        if (at.column > 0 && at.column + width > columns) {
            ++at.row;
            at.column = 0;
        }
        const Place place = at;
        at.column += width;
        if (at.column >= columns) {
            ++at.row;
            at.column = 0;
        }
        return place;
    }

    // A newline ended the last line: the next begins on a row of its own,
    // after an empty one's row.
    void endLine(bool empty) {
        if (at.column > 0 || empty) {
            ++at.row;
        }
        at.column = 0;
    }
};

// The cells of `drawing` as a terminal lays out each line it was sent again
// at `columns`: the rows that a line filled run on into one, and a row that
// a newline ended ends it.
Drawing wrappedAgain(const Drawing& drawing, int columns) {
    const LineLayout& old = drawing.shown;
    const Place cursor = drawing.cursor;
    const int lastRow = std::max(old.end.row, cursor.row);
    const std::vector<int> widths = rowWidths(old, lastRow);
    Drawing after;
    after.shown.columns = columns;
    after.shown.bytes = old.bytes;
    Rows rows{columns, {}};
    int lineRow = 0;     // the old row that the line being laid out again began on
    bool placed = false; // whether the cursor has its new place
    const auto placeCursor = [&](bool here) {
        if (here && !placed) {
            after.cursor = rows.at;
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
            cell.place = rows.put(cell.width);
            if (!placed && cursor.row >= lineRow && offset >= into) {
                after.cursor = cell.place;
                placed = true;
            }
            after.shown.cells.push_back(cell);
        }
        const int width = widths[static_cast<std::size_t>(row)];
        if (width < old.columns && row < lastRow) {
            placeCursor(cursor.row <= row);
            rows.endLine(width == 0);
            lineRow = row + 1;
        }
    }
    after.shown.end = rows.at;
    placeCursor(true);
    return after;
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
    after.cursor.column = std::min(after.cursor.column, columns - 1);
    return after;
}

bool needsAnswer(const ResizeGuesses& guesses) {
    return guesses.keptRows.row != guesses.wrappedAgain.row;
}

Reflow reflowFrom(const ResizeGuesses& guesses, int columns, int answer, Reflow known) {
    // A terminal that keeps its rows may have moved the cursor into the
    // narrower screen.
    const int column = guesses.keptRows.column;
    const bool kept = answer >= 0 && (answer == column || answer == std::min(column, columns - 1));
    const bool wrapped = answer >= 0 && answer == guesses.wrappedAgain.column;
    if (kept != wrapped) {
        return kept ? Reflow::keepsRows : Reflow::wrapsAgain;
    }
    return known;
}

Restart restartAfterResize(const ResizeGuesses& guesses, Reflow reflow, int columns,
                           int promptWidth) {
    if (!needsAnswer(guesses) || reflow == Reflow::keepsRows) {
        return {guesses.keptRows.row, false};
    }
    if (reflow == Reflow::wrapsAgain) {
        return {guesses.wrappedAgain.row, false};
    }
    const int kept = guesses.keptRows.row + 1;
    const int wrapped = guesses.wrappedAgain.row + rowsOf(promptWidth, columns);
    return {std::max(kept, wrapped), true};
}
