#ifndef INFIX_CALC_TERMINAL_KEYS_SIGNAL_CHARACTERS_H
#define INFIX_CALC_TERMINAL_KEYS_SIGNAL_CHARACTERS_H

#include "terminal/keys/typeAhead.h"

// The terminal's interrupt, quit and suspend characters (c_cc[VINTR],
// c_cc[VQUIT], c_cc[VSUSP]), _POSIX_VDISABLE for none.
struct SignalCharacters {
    unsigned char interrupt;
    unsigned char quit;
    unsigned char suspend;
};

enum class SignalCharacter { none, interrupt, quit, suspend };

// Finds the first of the signal characters among the bytes not looked at
// before, and consumes it and every byte before it, as the terminal's own
// flush drops what was typed ahead of it; the bytes after it stay. Bytes
// are looked at as they are: none of these is a byte of a UTF-8
// character.
SignalCharacter flushToSignalCharacter(TypeAhead& ahead, const SignalCharacters& keys);

#endif
