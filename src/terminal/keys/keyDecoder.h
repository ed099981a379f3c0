#ifndef INFIX_CALC_TERMINAL_KEYS_KEY_DECODER_H
#define INFIX_CALC_TERMINAL_KEYS_KEY_DECODER_H

#include <cstddef>
#include <string_view>

#include "terminal/keys/key.h"

// PLACEHOLDER INTERFACE, to be completed by the keys' author; the session
// relies on these calls.
//
// Bytes read from the terminal and not yet taken as keys, in a buffer of a
// fixed size (TypeAhead, defined with the decoder).
struct TypeAhead;

enum class Take {
    key,        // a key, taken
    wait,       // nothing to take until more bytes come
    waitAWhile, // as wait, but if nothing comes for a while, call again with waitedEnough set
};

// Takes the next key: the grammar of what terminals send (UTF-8 or the
// locale's characters, C0 controls, Escape as the Alt prefix, CSI and SS3
// sequences with their parameters); an unknown sequence, and a string the
// terminal sends (OSC, DCS, APC, PM, SOS up to its ST or BEL), is dropped
// whole; a CR and the LF right after it are one Enter.
Take takeKey(TypeAhead& ahead, Key& key);

// The room after the bytes kept (moved to the front first), and its size.
char* roomFor(TypeAhead& ahead, std::size_t& room);

// After `count` bytes were put into the room.
void received(TypeAhead& ahead, std::size_t count);

// The first whole cursor position report (ESC [ row ; column R) among the
// bytes, taken out wherever it stands: its column from 0, or -1.
int takeCursorColumn(TypeAhead& ahead);

#endif
