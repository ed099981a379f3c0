#ifndef INFIX_CALC_TERMINAL_SCREEN_LINE_DRAWING_H
#define INFIX_CALC_TERMINAL_SCREEN_LINE_DRAWING_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/screen/lineLayout.h"
#include "terminal/screen/terminalCapabilities.h"

// The size of the terminal's screen, in cells.
struct ScreenSize {
    int rows = 0;
    int columns = 0;
};

// What the terminal shows of the line being edited, as the editor drew it,
// its first row the row after the prompt line's.
struct Drawing {
    // The line as shown on rows, at shown.columns; on one row, the cells
    // written in that row.
    LineLayout shown;
    // Where the terminal's cursor is. After a change of width its column
    // may be shown.columns: at the end of that row, in the pending wrap
    // after its last column (tmux), in the last column (xterm) or past it
    // (pyte), which the next move starts from the row's start to be sure.
    Place cursor;
    // The terminal has a blank at the line's end, which the editor wrote to
    // take the cursor from the pending wrap after the last column to the
    // start of the next row (autowrap), and which a terminal that lays out
    // its lines again (tmux) takes for a cell of the line. Where the line's
    // last cell fills its row (lastCellFillsItsRow) and there is no blank,
    // the cursor left that row's pending wrap by a carriage return, or the
    // terminal laid the line out again to end there: the row did not wrap,
    // and such a terminal takes the next row for a line of its own.
    bool blankAtEnd = false;
    // Shown on one row, scrolled sideways; then the first column shown of
    // the line laid out on a single row.
    bool sideways = false;
    int offset = 0;
    // The note shown with the line (ShownView::note), as written; and
    // whether something of a note may be on the screen: on the row under
    // the line's end, or on one row after the line up to the column
    // `noteEnd`.
    std::string note;
    bool noteShown = false;
    int noteEnd = 0;
};

// How the caller shows the line: each character as `attributes` says (by
// its index; plain past its end), and `note` beside it in `noteAttribute`:
// on the row under the row the line ends on, or on one row after the line
// where it fits there. A note is printable ASCII (other bytes are left out)
// and is cut to fit its row.
struct ShownView {
    std::vector<Attribute> attributes;
    std::string note;
    Attribute noteAttribute;
};

// The row that `shown` fills to its end without the terminal's autowrap
// taking the cursor on from its pending wrap, with `blankAtEnd` at its end
// or not (see Drawing::blankAtEnd): the line's last row, where its last
// cell fills it and no blank followed; else -1.
int fullRowNotWrapped(const LineLayout& shown, bool blankAtEnd);

// Appends to `out` what takes the terminal from showing `drawing` to
// showing `line` with the cursor before its character `cursor`, and makes
// `drawing` say so. Only what changed is written again.
// No attribute is left on at the end of what is appended: each cell is
// written in its own, and the terminal's own comes back (`sgr0`) before
// anything else.
void drawLine(std::wstring_view line, std::size_t cursor, ScreenSize screen,
              const TerminalCapabilities& can, Drawing& drawing, std::string& out);

// The same, the line shown as `view` says.
void drawLine(std::wstring_view line, std::size_t cursor, const ShownView& view, ScreenSize screen,
              const TerminalCapabilities& can, Drawing& drawing, std::string& out);

// Appends to `out` what clears the screen from the cursor, in `column` of a
// row `columns` wide, to its end.
void clearToEnd(const TerminalCapabilities& can, int column, int columns, std::string& out);

// The same from the start of the cursor's row, for the first row of what is
// drawn afresh, which is left holding nothing at all. A terminal that lays
// its lines out again when its width changes (tmux) takes a row to be as
// long as the furthest cell written on it since it was last cleared whole,
// blanks cleared since included: a prompt line written where a longer row
// was would take more rows than its text once the width is less. Clearing
// a row whole (`el` at its start) also ends there a line that the row above
// continued, so the rows of the line drawn after the first keep to ed.
void clearFromRowStart(const TerminalCapabilities& can, int columns, std::string& out);

// Whether the terminal can show a line on more than one row: it can move
// the cursor up and clear what follows it.
bool drawsRows(const TerminalCapabilities& can);

// Whether the end of the line drawn is at the start of a row, after a last
// row that its last cell fills (lastCellFillsItsRow) or after a newline,
// so that the cursor is on the row after the line already once it is at
// the end; a line on one row never is.
bool endsAtARowStart(const Drawing& drawing);

// Appends to `out` what puts the cursor after the end of the line drawn.
void goToEnd(const TerminalCapabilities& can, Drawing& drawing, std::string& out);

// Appends to `out` what leaves the line drawn as it is and puts the cursor
// at the start of the row after it, a note under it cleared first; the line
// drawn is then a new, empty one.
void leaveLine(const TerminalCapabilities& can, Drawing& drawing, std::string& out);

#endif
