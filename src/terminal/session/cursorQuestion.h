#ifndef INFIX_CALC_TERMINAL_SESSION_CURSOR_QUESTION_H
#define INFIX_CALC_TERMINAL_SESSION_CURSOR_QUESTION_H

#include "terminal/session/display.h"
#include "terminal/session/terminalInput.h"

// Asks the terminal where its cursor is (DSR, ESC [ 6 n) and waits a while
// for its cursor position report, keeping what is typed meanwhile among
// the keys. The cursor's column, counted from 0, or -1 if no report came in
// time: then the terminal is taken to be one that does not answer, and is
// not asked again; a late report is an escape sequence the editor does not
// know, and is dropped when it comes. Where the terminal is read no further
// for now (TerminalInput::readsOn), no report could be read: it is not
// asked, and the column is -1.
int askCursorColumn(TerminalInput& input, Display& display);
// The same, with the cursor's row on the screen from 0 too (row -1 and
// column -1 where no report came).
Place askCursorPlace(TerminalInput& input, Display& display);

#endif
