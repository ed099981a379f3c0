#ifndef INFIX_CALC_TERMINAL_SCREEN_RESIZE_REDRAW_H
#define INFIX_CALC_TERMINAL_SCREEN_RESIZE_REDRAW_H

#include <string>
#include <vector>

#include "terminal/screen/lineDrawing.h"
#include "terminal/screen/lineLayout.h"
#include "terminal/screen/terminalCapabilities.h"

// Rows taken by a line of `cells` cells, none of them double-width, laid
// out `columns` wide; a line takes one row even when empty.
int rowsOf(int cells, int columns);

// When a terminal's width changes, it either keeps its rows as they were,
// cut at the new width or with blank room at their ends (xterm, the Linux
// console, pyte), or lays out each line it was sent again at the new width
// (tmux, VTE, kitty). Which one decides where the line being edited now
// begins, above the cursor.
enum class Reflow { unknown, keepsRows, wrapsAgain };

// Where the cursor is on the rows of the line after a change of width to
// `columns`, by each way. A column of `columns` is the end of that row: in
// the pending wrap after its last column, where a terminal that lays the
// line out again holds a cursor that was after the line's last character
// when that character now fills its row (tmux answers the column one past
// the row's end). Where the terminal keeps its rows the cursor stays where
// it was, or in the last column if that is past it (xterm).
struct ResizeGuesses {
    Place keptRows;
    Place wrappedAgain;
};

ResizeGuesses guessesAfterResize(const Drawing& drawing, int columns);

// Whether the terminal must be asked where its cursor is: it shows the
// line on rows (drawsRows), and the two ways put the line's first row in
// different places.
bool needsAnswer(const ResizeGuesses& guesses, const TerminalCapabilities& can);

// Which way the terminal went, from its answer to where its cursor is (its
// column from 0, one past the last for the pending wrap, or -1 for none):
// the one that the answer fits alone; `known` where it fits both or none
// came; unknown where it fits neither, so that a way that an answer
// contradicts is dropped.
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

// Takes `drawing` through a change of the terminal's width to `columns`,
// once the terminal was asked where its cursor is where needsAnswer says so
// (`answer`, as for reflowFrom; -1 where it was not asked). `reflow` becomes
// the way that answer tells, afresh at every change of width. Appends to
// `out` what goes before the line is drawn again with drawLine: nothing
// where what the terminal shows is known, else the way up and the clearing
// of what follows; `drawing` then says what the terminal shows. True where
// the prompt line (`promptWidth` cells) is to be written again, with a new
// row after it, before the line.
bool resizeDrawing(Drawing& drawing, const ResizeGuesses& guesses, int columns, int answer,
                   int promptWidth, const TerminalCapabilities& can, Reflow& reflow,
                   std::string& out);

// The prompt line as the terminal shows it, above the line being edited:
// its width in cells and the rows it takes now. A terminal that keeps its
// rows shows it on the rows it was written on, cut where the screen got
// narrower than it; one that wraps its lines again shows it wrapped at the
// width. `hidden` are the lines (their cells) of an earlier drawing of the
// prompt line and the line that such a terminal (tmux) pushed off the top
// into its history and that the editor drew again from the screen's top:
// the terminal brings them back above the prompt line when it widens.
struct PromptShown {
    int width = 0;
    int rows = 1;
    // The narrowest width since it was written, where a terminal that keeps
    // its rows has cut it.
    int narrowest = 0;
    std::vector<int> hidden;
};

// Whether a change of width to `columns` needs the cursor position report:
// the ways put the line's first row in different places (needsAnswer), or
// a terminal that wraps its lines again may have pushed rows above the
// cursor into its history (more of them above it now) or brought back
// rows of `prompt.hidden`.
bool needsCursorPlace(const Drawing& drawing, const ResizeGuesses& guesses, int columns,
                      const PromptShown& prompt, const TerminalCapabilities& can);

// resizeDrawing, given the whole cursor position report (`answer`: the
// cursor's row on the screen and its column, from 0; -1 each where none
// came), that also keeps the prompt line shown once: drawn again
// where the terminal cut it or keeps it on rows of an older width, where
// the answer's row shows it pushed off the screen's top though the prompt
// line and the line fit on the screen, and where rows of `prompt.hidden`
// came back above it; `prompt` then says what the terminal shows.
bool resizeDrawing(Drawing& drawing, const ResizeGuesses& guesses, int columns, Place answer,
                   const TerminalCapabilities& can, Reflow& reflow, PromptShown& prompt,
                   std::string& out);

// Whether a change of the screen's height alone to `rows` needs the cursor
// position report: the prompt line and the line may not fit (the terminal
// then pushes rows off the top), or rows of `prompt.hidden` may come back.
bool heightNeedsCursorPlace(const Drawing& drawing, int rows, const PromptShown& prompt,
                            const TerminalCapabilities& can);

// Takes `drawing` through a change of the screen's height alone, given the
// cursor position report (`answer`, as for resizeDrawing): true where the
// answer's row shows the prompt line off the screen's top, or rows of
// `prompt.hidden` back above it; then `out` goes up to where the prompt
// line is to be written again and clears what follows, and `drawing` is
// empty. Nothing otherwise: the line stays as drawn.
bool resizeHeight(Drawing& drawing, int columns, Place answer, const TerminalCapabilities& can,
                  PromptShown& prompt, std::string& out);

#endif
