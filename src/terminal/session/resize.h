#ifndef INFIX_CALC_TERMINAL_SESSION_RESIZE_H
#define INFIX_CALC_TERMINAL_SESSION_RESIZE_H

#include "terminal/session/editorSession.h"

// After a change of the terminal's size (SIGWINCH), the line is drawn again
// at the new width. Where the terminal's way of changing width is known
// (its answer to where its cursor is tells which, where the two ways
// differ, and what it tells holds for the rest of the run), what it shows
// is known and only what differs from the line at the new width is written
// again; otherwise the line is drawn again from its first row, or from the
// prompt line where that row is not known.
void resized(EditorSession& session);

#endif
