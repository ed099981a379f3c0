#ifndef INFIX_CALC_TERMINAL_CORE_MOTIONS_H
#define INFIX_CALC_TERMINAL_CORE_MOTIONS_H

#include "terminal/core/editLine.h"
#include "terminal/core/step.h"

// readline's commands that move the cursor or the mark (text.c), by
// characters (a character with the zero-width ones after it) and by words.
Step forwardChar(EditLine& line);
Step backwardChar(EditLine& line);
Step forwardWordMotion(EditLine& line);
Step backwardWordMotion(EditLine& line);
Step beginningOfLine(EditLine& line);
Step endOfLine(EditLine& line);
Step setMark(EditLine& line);
Step exchangePointAndMark(EditLine& line);

// Ctrl-] and Alt-Ctrl-]: to the next `wanted` after the cursor, or the one
// before it.
Step searchCharacter(EditLine& line, wchar_t wanted, bool backward);

#endif
