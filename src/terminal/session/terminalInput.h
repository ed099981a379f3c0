#ifndef INFIX_CALC_TERMINAL_SESSION_TERMINAL_INPUT_H
#define INFIX_CALC_TERMINAL_SESSION_TERMINAL_INPUT_H

#include "terminal/session/editorSession.h"

// What a wait for the terminal ended with: keys, a signal (or an
// interruption that may be one), nothing in the time given, a failure.
enum class Wait { input, signals, nothing, failed };

// Waits up to `timeout` milliseconds (-1: without end) for keys, and for
// signals unless `keysOnly`. One select(2) on both: poll(2) reports
// POLLNVAL for a terminal on macOS.
Wait waitForInput(const EditorSession& session, int timeout, bool keysOnly = false);

// Reads what the terminal has to give into the bytes typed ahead, in one
// read that the terminal is known to answer at once. False, with errno set,
// when it cannot be read: a terminal that hangs up reads no end of file in
// the editor's mode (Ctrl-D is a key), and that is EIO.
bool readTyped(EditorSession& session);

// Reads everything the terminal holds now, read after read, until it holds
// no more or the bytes typed ahead are full; false as for readTyped.
bool readWhatIsThere(EditorSession& session);

#endif
