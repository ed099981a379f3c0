#ifndef INFIX_CALC_TERMINAL_SESSION_LINE_READING_H
#define INFIX_CALC_TERMINAL_SESSION_LINE_READING_H

#include "lines/lineSource.h"
#include "terminal/session/editorSession.h"

// Reads one line at the editor into `buffer`: the program's one loop. It
// first reads everything the terminal holds, then takes keys from what was
// typed ahead and gives them to the editing core, draws what the core shows
// whenever nothing more has been typed, and waits on the terminal and the
// signal pipe together (select) for more, up to a moment for the rest of a
// key's bytes, until Enter takes a line or Ctrl-D on an empty line ends
// the input.
LineRead readEditedLine(EditorSession& session, LineBuffer& buffer);

#endif
