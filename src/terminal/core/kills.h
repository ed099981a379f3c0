#ifndef INFIX_CALC_TERMINAL_CORE_KILLS_H
#define INFIX_CALC_TERMINAL_CORE_KILLS_H

#include "terminal/core/step.h"

struct Editor;

// readline's killing commands (kill.c): the text killed goes to the kill
// ring, and yank puts it back.
Step killLine(Editor& editor);
Step backwardKillLine(Editor& editor);
Step unixLineDiscard(Editor& editor);
Step unixWordRubout(Editor& editor);
Step killWord(Editor& editor);
Step backwardKillWord(Editor& editor);
Step yank(Editor& editor);
Step yankPop(Editor& editor);

#endif
