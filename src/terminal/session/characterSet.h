#ifndef INFIX_CALC_TERMINAL_SESSION_CHARACTER_SET_H
#define INFIX_CALC_TERMINAL_SESSION_CHARACTER_SET_H

// Typed text is decoded in the terminal's encoding, as the environment's
// LC_CTYPE names it. The "C" and POSIX locales know no byte from 128 up,
// though nearly every terminal speaks UTF-8, so there the editor uses
// C.UTF-8 where the system has it, and stays in "C" where it has not (the
// bytes from 128 up then come through escaped). Only LC_CTYPE changes, and
// only for the editor: the calculator's character classes are byte tests.
void chooseCharacterSet();

// Back to the "C" locale, where the editor does not run after all.
void leaveCharacterSet();

#endif
