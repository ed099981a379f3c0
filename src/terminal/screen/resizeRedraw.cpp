#include "terminal/screen/resizeRedraw.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

int rowsOf(int cells, int columns) {
    return std::max(1, (cells + columns - 1) / columns);
}

namespace {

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
        // A note is a line of its own to the terminal, laid out again under
        // the line's end, where the next drawing clears it.
        Drawing after = wrappedAgain(drawing, columns);
        after.note = drawing.note;
        after.noteShown = drawing.noteShown;
        return after;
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

namespace {

// Goes up `rowsUp` rows from the cursor (a terminal stops at the screen's
// top) and clears the screen from the start of that row: the line drawn
// afresh follows.
void restartFrom(int rowsUp, int columns, const TerminalCapabilities& can, Drawing& drawing,
                 std::string& out) {
    out += '\r';
    for (int row = 0; row < rowsUp; ++row) {
        out += can.up;
    }
    clearFromRowStart(can, columns, out);
    drawing = Drawing{};
}

// The line on one row, whose terminal has no way up and none to clear.
void resizeOneRow(Drawing& drawing, int columns, std::string& out) {
    // Where that row is wider than the screen is now, the terminal has cut
    // it or wrapped it again: the line is shown on the next row.
    out += '\r';
    if (drawing.shown.end.column >= columns) {
        out += "\r\n";
        drawing = Drawing{};
    }
}

// Where the line is drawn again from a row that a terminal which wraps its
// lines again has pushed `hiddenRows` rows of (the prompt line's first)
// into its history, the lines it keeps there: the prompt line's cells, then
// those of the line, as many rows of it as went.
void noteHidden(int hiddenRows, int promptRows, int columns, PromptShown& prompt) {
    if (hiddenRows <= 0) {
        return;
    }
    prompt.hidden.push_back(std::min(prompt.width, hiddenRows * columns));
    if (hiddenRows > promptRows) {
        prompt.hidden.push_back((hiddenRows - promptRows) * columns);
    }
}

// Rows that the lines `hidden` take at `columns`.
int rowsOfHidden(const std::vector<int>& hidden, int columns) {
    return std::accumulate(hidden.begin(), hidden.end(), 0, [columns](int rows, int cells) {
        return rows + rowsOf(cells, columns);
    });
}

// With the prompt line's first row `above` rows over the cursor's, where
// the answer's `row` shows it off the screen's top (tmux keeps the cursor's
// row and pushes what no longer fits above it into its history), or rows
// of `prompt.hidden` come back above it: how far up to draw the prompt
// line and the line again from, noting what goes on being hidden; else -1.
// Drawn from the top the prompt line has the rows under the cursor too,
// and where the two do not fit, the screen scrolls as far as it must.
int rowsToWherePromptWent(int above, int row, int columns, PromptShown& prompt) {
    if (row < 0) {
        return -1;
    }
    if (row < above) {
        noteHidden(above - row, rowsOf(prompt.width, columns), columns, prompt);
        return row;
    }
    const int back = row - above;
    if (back == 0 || prompt.hidden.empty()) {
        return -1;
    }
    const int hiddenRows = rowsOfHidden(prompt.hidden, columns);
    if (back >= hiddenRows) {
        prompt.hidden.clear();
    }
    return above + std::min(back, hiddenRows);
}

} // namespace

bool resizeDrawing(Drawing& drawing, const ResizeGuesses& guesses, int columns, int answer,
                   int promptWidth, const TerminalCapabilities& can, Reflow& reflow,
                   std::string& out) {
    if (!drawsRows(can)) {
        resizeOneRow(drawing, columns, out);
        return false;
    }
    reflow = reflowFrom(guesses, columns, answer, reflow);
    if (reflow != Reflow::unknown && !drawing.sideways) {
        drawing = shownAfterResize(drawing, columns, reflow);
        return false;
    }
    const Restart restart = restartAfterResize(guesses, reflow, columns, promptWidth);
    restartFrom(restart.rowsUp, columns, can, drawing, out);
    return restart.withPrompt;
}

bool needsCursorPlace(const Drawing& drawing, const ResizeGuesses& guesses, int columns,
                      const PromptShown& prompt, const TerminalCapabilities& can) {
    if (!drawsRows(can)) {
        return false;
    }
    const int before =
        rowsOf(prompt.width, std::max(drawing.shown.columns, 1)) + drawing.cursor.row;
    const int after = rowsOf(prompt.width, columns) + guesses.wrappedAgain.row;
    return needsAnswer(guesses, can) || after > before || !prompt.hidden.empty();
}

bool resizeDrawing(Drawing& drawing, const ResizeGuesses& guesses, int columns, Place answer,
                   const TerminalCapabilities& can, Reflow& reflow, PromptShown& prompt,
                   std::string& out) {
    if (!drawsRows(can)) {
        resizeOneRow(drawing, columns, out);
        return false;
    }
    const int wrappedPromptRows = rowsOf(prompt.width, columns);
    const int row = answer.row;
    reflow = reflowFrom(guesses, columns, answer.column, reflow);
    // Drawn afresh from `rowsUp` rows up, the prompt line first; from the
    // screen's top at the most, where the answer tells how far that is: a
    // way up by reverse index (tmux's `cuu1`) scrolls the screen down at
    // its top.
    const auto upTo = [row](int rowsUp) { return row >= 0 ? std::min(rowsUp, row) : rowsUp; };
    const auto drawAgain = [&](int rowsUp) {
        restartFrom(upTo(rowsUp), columns, can, drawing, out);
        prompt.rows = wrappedPromptRows;
        prompt.narrowest = columns;
        return true;
    };
    // Whole on its one row, as written, at `width` too.
    const bool whole = prompt.rows == 1 && std::min(prompt.narrowest, columns) >= prompt.width;
    // The line as the terminal now shows it, where its way is known: a row
    // scrolled sideways is drawn again from its start.
    const auto keep = [&](const Drawing& after) {
        if (drawing.sideways) {
            restartFrom(upTo(after.cursor.row), columns, can, drawing, out);
        } else {
            drawing = after;
        }
        return false;
    };
    if (reflow == Reflow::keepsRows) {
        const Drawing after = shownAfterResize(drawing, columns, reflow);
        if (!whole && columns > prompt.narrowest) {
            // Wider than where it was cut, or than the rows it was written
            // on: what the terminal lost, or the rows of a narrower width.
            return drawAgain(after.cursor.row + prompt.rows);
        }
        prompt.narrowest = std::min(prompt.narrowest, columns);
        return keep(after);
    }
    if (reflow == Reflow::wrapsAgain) {
        const Drawing after = shownAfterResize(drawing, columns, reflow);
        const int rowsUp =
            rowsToWherePromptWent(wrappedPromptRows + after.cursor.row, row, columns, prompt);
        if (rowsUp >= 0) {
            return drawAgain(rowsUp);
        }
        prompt.rows = wrappedPromptRows;
        prompt.narrowest = columns;
        return keep(after);
    }
    if (guesses.keptRows.row == guesses.wrappedAgain.row && whole) {
        // Either way the prompt line is whole on its row above the line.
        restartFrom(upTo(guesses.keptRows.row), columns, can, drawing, out);
        return false;
    }
    const int rowsUp =
        std::max(guesses.keptRows.row + prompt.rows, guesses.wrappedAgain.row + wrappedPromptRows);
    if (row >= 0) {
        noteHidden(guesses.wrappedAgain.row + wrappedPromptRows - row, wrappedPromptRows, columns,
                   prompt);
    }
    return drawAgain(rowsUp);
}

bool heightNeedsCursorPlace(const Drawing& drawing, int rows, const PromptShown& prompt,
                            const TerminalCapabilities& can) {
    const int lineRows = std::max(drawing.shown.end.row, drawing.cursor.row) + 1;
    return drawsRows(can) && (prompt.rows + lineRows > rows || !prompt.hidden.empty());
}

bool resizeHeight(Drawing& drawing, int columns, Place answer, const TerminalCapabilities& can,
                  PromptShown& prompt, std::string& out) {
    const int rowsUp =
        rowsToWherePromptWent(prompt.rows + drawing.cursor.row, answer.row, columns, prompt);
    if (!drawsRows(can) || rowsUp < 0) {
        return false;
    }
    restartFrom(rowsUp, columns, can, drawing, out);
    prompt.rows = rowsOf(prompt.width, columns);
    prompt.narrowest = columns;
    return true;
}
