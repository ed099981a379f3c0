#ifndef INFIX_CALC_TERMINAL_SESSION_JOB_CONTROL_H
#define INFIX_CALC_TERMINAL_SESSION_JOB_CONTROL_H

#include "terminal/session/editorSession.h"

// Whether the program's process group is the terminal's foreground group
// (tcgetpgrp), or the terminal has no job control for it to be in.
bool ownsTerminal(const Terminal& terminal);

// The program stops as the terminal's suspend character would stop it
// (`toGroup`: the whole process group) or as SIGTSTP stops it, with the
// terminal in the modes found and the cursor after the line. Where job
// control cannot stop it nothing happens, and the terminal is not touched.
void stopProgram(EditorSession& session, bool toGroup);

// The program goes on after a stop: whoever had the terminal meanwhile may
// have changed its modes and its size, and written on it; the editor's
// mode is set again and, where the line is on the screen, the prompt line
// and the line are shown again on a row of their own. While another
// process group has the terminal nothing is drawn and nothing is set.
void continued(EditorSession& session);

// A continue that finds another process group holding the terminal: the
// program stops again, as a job in the background that touches its
// terminal is stopped (SIGTTOU, to its group), so that the shell sees it
// stopped and continues it once more when it is brought to the foreground.
void stopInTheBackground(const EditorSession& session);

// The program ends by `number`, the terminal left as it was found and the
// cursor on the row after the line.
[[noreturn]] void endProgram(EditorSession& session, int number);

#endif
