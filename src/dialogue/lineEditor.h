#ifndef INFIX_CALC_LINE_EDITOR_H
#define INFIX_CALC_LINE_EDITOR_H

#include <istream>

#include "dialogue.h"

// Where the dialogue gets its lines: when standard input and standard output
// are both terminals and the line editor is built in, the editor (cursor
// movement, Emacs-style keys, and the history of this run on the arrow
// keys); otherwise `in`, read as readLine reads it. Either way a line is at
// most 119 characters, and a longer one is cut and said to be so.
LineSource lineSource(std::istream& in);

#endif
