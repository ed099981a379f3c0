#ifndef INFIX_CALC_TERMINAL_SESSION_RESIZE_H
#define INFIX_CALC_TERMINAL_SESSION_RESIZE_H

#include "terminal/core/editor.h"
#include "terminal/session/display.h"
#include "terminal/session/terminalInput.h"

// After a change of the terminal's size (SIGWINCH), what `editor` shows is
// drawn again at the new width. Where the two ways a terminal changes width
// put the line in different places, the terminal is asked where its cursor
// is, each time, unless it once failed to answer; where its answer tells
// the way, what it shows is known and only what differs from the line at
// the new width is written again; otherwise the line is drawn again from
// its first row, or from the prompt line where that row is not known (the
// screen room's resizeDrawing).
void resized(Display& display, TerminalInput& input, const Editor& editor);

#endif
