#ifndef INFIX_CALC_DIALOGUE_LINE_EDITOR_H
#define INFIX_CALC_DIALOGUE_LINE_EDITOR_H

#include "dialogue/lineReading.h"

// The lines typed at the terminal, through the line editor (cursor movement,
// Emacs-style keys, and the history of this run on the arrow keys), when
// standard input and standard output are both terminals and the editor is
// built in and starts; otherwise an empty LineSource. A line is at most
// maxLineLength characters, and a longer one is cut and said to be so.
LineSource editorLines();

#endif
