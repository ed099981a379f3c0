#ifndef INFIX_CALC_TERMINAL_LINE_EDITOR_H
#define INFIX_CALC_TERMINAL_LINE_EDITOR_H

#include <string_view>

#include "lines/lineSource.h"

// The lines typed at the terminal, through the line editor (cursor movement,
// Emacs-style keys, and the history of this run on the arrow keys), when
// standard input and standard output are both terminals and the editor is
// built in and starts; otherwise an empty LineSource.
//
// A line is the bytes typed, the same that a pipe would bring: the editor
// sets LC_CTYPE from the environment (C.UTF-8 in place of the "C" and POSIX
// locales) to decode them, and keeps a byte that is no character of it. Of
// a line longer than maxLineLength bytes the first maxLineLength are used,
// and the line is said to be long; the history keeps what was used.
//
// ^C drops the line being typed and reads another; ^Z stops the program
// where job control can, and the line is shown again when it continues; ^L
// clears the screen and shows the prompt line and the line again; a change
// of the terminal's width draws the line again. ^D on an empty line is the
// end of the input, and leaves the terminal on a row of its own. A terminal
// that cannot be read, or hangs up, is a read error; an interrupted read is
// none.
LineSource editorLines(std::string_view prompt);

#endif
