#ifndef INFIX_CALC_TERMINAL_CORE_TEXT_CHANGES_H
#define INFIX_CALC_TERMINAL_CORE_TEXT_CHANGES_H

#include "terminal/core/editLine.h"
#include "terminal/core/step.h"

// readline's commands that change the text in place, with no kill ring
// (text.c): insertion, deletion of a character, transposition, case.
Step insertCharacter(EditLine& line, wchar_t character);
Step deleteChar(EditLine& line);
Step backwardDeleteChar(EditLine& line);
Step deleteHorizontalSpace(EditLine& line);
Step transposeChars(EditLine& line);
Step transposeWords(EditLine& line);

enum class CaseChange : unsigned char { upper, lower, capital };

// Alt-U, Alt-L, Alt-C: the word after the cursor; the cursor goes past it.
Step changeWordCase(EditLine& line, CaseChange change);

#endif
