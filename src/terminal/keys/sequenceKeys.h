#ifndef INFIX_CALC_TERMINAL_KEYS_SEQUENCE_KEYS_H
#define INFIX_CALC_TERMINAL_KEYS_SEQUENCE_KEYS_H

#include <string_view>

#include "terminal/keys/escapeSequence.h"
#include "terminal/keys/key.h"

// The key that `sequence`, a whole CSI or SS3 sequence or the Linux
// console's function key (after its Escape prefix, if any), stands for, as
// xterm, rxvt, the Linux console and the terminals that follow them send
// keys: false for a sequence that is no key, such as an answer of the
// terminal (the cursor position report among them, and every string) or
// a key the editor has no name for.
bool sequenceKey(std::string_view sequence, SequenceKind kind, Key& key);

#endif
