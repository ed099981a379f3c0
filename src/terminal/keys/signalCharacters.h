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

// Ctrl-D, which ends the input where the line is empty.
constexpr unsigned char endOfInputByte = 0x04;

// Whether the terminal may be read past the bytes kept: not while the last
// of them is one after which the terminal may go to another program before
// anything more is read (Ctrl-D, which may end the input, and the quit and
// suspend characters, which end or stop the program). What is typed after
// it is for whoever reads the terminal next, as it is where the terminal is
// read a byte at a time and acts on its signal characters itself; reading
// goes on once that byte is taken.
bool readsOn(const TypeAhead& ahead, const SignalCharacters& keys);

// Finds the first of the signal characters among the bytes not looked at
// before, and consumes it and every byte before it, as the terminal's own
// flush drops what was typed ahead of it; the bytes after it stay. Bytes
// are looked at as they are: none of these is a byte of a UTF-8
// character.
SignalCharacter flushToSignalCharacter(TypeAhead& ahead, const SignalCharacters& keys);

#endif
