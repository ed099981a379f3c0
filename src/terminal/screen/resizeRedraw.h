#ifndef INFIX_CALC_TERMINAL_SCREEN_RESIZE_REDRAW_H
#define INFIX_CALC_TERMINAL_SCREEN_RESIZE_REDRAW_H

#include "terminal/screen/lineDrawing.h"
#include "terminal/screen/lineLayout.h"

// When a terminal's width changes, it either keeps its rows as they were,
// cut at the new width or with blank room at their ends (xterm, the Linux
// console, pyte), or lays out each line it was sent again at the new width
// (tmux, VTE, kitty). Which one decides where the line being edited now
// begins, above the cursor.
enum class Reflow { unknown, keepsRows, wrapsAgain };

// Where the cursor is on the rows of the line after a change of width to
// `columns`, by each way. Where the terminal keeps its rows, the cursor
// stays where it was (some terminals move it into the last column if that
// is past it: reflowFrom takes either).
struct ResizeGuesses {
    Place keptRows;
    Place wrappedAgain;
};

ResizeGuesses guessesAfterResize(const Drawing& drawing, int columns);

// Whether the terminal must be asked where its cursor is: the two ways put
// the line's first row in different places.
bool needsAnswer(const ResizeGuesses& guesses);

// Which way the terminal went, from its answer to where its cursor is (its
// column from 0, or -1 for none): the one that the answer fits alone, else
// what was known before.
Reflow reflowFrom(const ResizeGuesses& guesses, int columns, int answer, Reflow known);

// What the terminal shows of a line drawn on rows after its width changed
// to `columns` in its known way, and where its cursor is, so that drawing
// the line again writes only what the terminal does not show already
// (often nothing, where it wrapped the line again). Cells may be left over
// after the end of what it says: the first change clears them.
Drawing shownAfterResize(const Drawing& drawing, int columns, Reflow reflow);

// How to draw the line again after a change of width: go up `rowsUp` rows
// from the cursor, clear to the end of the screen, write the prompt line if
// `withPrompt`, then the line.
struct Restart {
    int rowsUp = 0;
    bool withPrompt = false;
};

// With the way unknown, the line is drawn again from above where either way
// puts the prompt line (its `promptWidth` cells wrapped again at the new
// width, or its one row kept), so that nothing of it is left over.
Restart restartAfterResize(const ResizeGuesses& guesses, Reflow reflow, int columns,
                           int promptWidth);

#endif
