#ifndef INFIX_CALC_TERMINAL_SESSION_SIGNAL_KEYS_H
#define INFIX_CALC_TERMINAL_SESSION_SIGNAL_KEYS_H

#include "terminal/session/editorSession.h"

// The terminal's interrupt, quit and suspend characters among the bytes
// read since the last look, each acting when it is read, wherever it falls
// among keys typed ahead, as the terminal's own signal characters do with
// their flush: what was typed before it and has not been taken yet is
// dropped. The interrupt character (Ctrl-C) drops the line being edited,
// marked ^C, and a fresh one is read under the prompt line shown again; the
// quit character (Ctrl-\) ends the program as SIGQUIT does, the line marked
// ^\, unless SIGQUIT came ignored; the suspend character (Ctrl-Z) stops it
// where job control can. The terminal's characters are those found
// (c_cc[VINTR], [VQUIT], [VSUSP]); one that is turned off
// (_POSIX_VDISABLE) is none.
void actOnSignalKeys(EditorSession& session);

#endif
