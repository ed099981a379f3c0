#ifndef INFIX_CALC_TERMINAL_SESSION_SIGNAL_EVENTS_H
#define INFIX_CALC_TERMINAL_SESSION_SIGNAL_EVENTS_H

#include "terminal/session/display.h"
#include "terminal/session/editorSession.h"
#include "terminal/session/signalPipe.h"

// Sees to the signals that came, and to those that come meanwhile: an end,
// a stop, a continue, a change of width. What the screen needs is drawn
// once they have all been seen to.
void handleSignals(EditorSession& session);

// The program ends by `number`, the line left as it is drawn, the cursor on
// the row after it and the terminal's modes put back, as the signal pipe
// ends it.
[[noreturn]] void endProgram(Display& display, SignalPipe& signals, int number);

#endif
