#ifndef INFIX_CALC_TERMINAL_SESSION_SIGNAL_EVENTS_H
#define INFIX_CALC_TERMINAL_SESSION_SIGNAL_EVENTS_H

#include "terminal/session/editorSession.h"

// Sees to the signals that came, and to those that come meanwhile: an end,
// a stop, a continue, a change of width. What the screen needs is drawn
// once they have all been seen to.
void takeSignals(EditorSession& session);

#endif
