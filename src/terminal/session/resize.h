#ifndef INFIX_CALC_TERMINAL_SESSION_RESIZE_H
#define INFIX_CALC_TERMINAL_SESSION_RESIZE_H

#include "terminal/core/editor.h"
#include "terminal/session/display.h"
#include "terminal/session/editorSession.h"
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

// A change of size came: drawn at once (resized), unless a run of changes
// holds it (ResizeRun). One drawn begins a run, unless the terminal is known
// to keep its rows or shows the line on one row.
void sizeChanged(EditorSession& session);

// Ends the run: draws the change that it holds, if any, from a terminal
// that may have cut its rows at the narrowest width of the run where its
// way is not known; or where what the terminal shows is not known
// (ResizeRun::unsure), the screen afresh. True where it drew the change.
bool drawHeldResize(EditorSession& session);

// Waits until the run is over, seeing to the signals that come meanwhile (a
// change of size among them makes it longer), then ends it as
// drawHeldResize does: before the line is left or drawn afresh, which has
// to be at the width the terminal has, which tmux may not have told yet.
void waitOutResizeRun(EditorSession& session);

// Draws the change that the run holds once the run is over; while it goes
// on, the milliseconds left of it, or -1 where none goes on, when what the
// editor shows may be drawn.
int seeToResizeRun(EditorSession& session);

#endif
