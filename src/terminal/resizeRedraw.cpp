#include "terminal/resizeRedraw.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Rows taken by `cells` cells laid out again `columns` wide; a line takes
// one row even when empty.
int rowsOf(int cells, int columns) {
    return std::max(1, (cells + columns - 1) / columns);
}

} // namespace

ResizeGuesses guessesAfterResize(const Drawing& drawing, int columns) {
    const LineLayout& shown = drawing.shown;
    const Place cursor = drawing.cursor;
    ResizeGuesses guesses;
    guesses.keptRows = cursor;
    // How far each row up to the cursor's is written.
    std::vector<int> widths(static_cast<std::size_t>(cursor.row) + 1, 0);
    for (const Cell& cell : shown.cells) {
        if (cell.place.row <= cursor.row) {
            int& width = widths[static_cast<std::size_t>(cell.place.row)];
            width = std::max(width, cell.place.column + cell.width);
        }
    }
    // The terminal lays out again what it was sent: a row that a newline
    // ended ends a line, and the rows of a line that filled them run on
    // into one. The rows the lines before the cursor's take at the new
    // width, and how far into its line the cursor is.
    int rowsBefore = 0;
    int lineRow = 0;
    for (int row = 0; row < cursor.row; ++row) {
        const int width = widths[static_cast<std::size_t>(row)];
        if (width < shown.columns) {
            rowsBefore += rowsOf((row - lineRow) * shown.columns + width, columns);
            lineRow = row + 1;
        }
    }
    const int into = (cursor.row - lineRow) * shown.columns + cursor.column;
    guesses.wrappedAgain = {rowsBefore + into / columns, into % columns};
    return guesses;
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
