#ifndef INFIX_CALC_TERMINAL_KEYS_KEY_DECODER_H
#define INFIX_CALC_TERMINAL_KEYS_KEY_DECODER_H

#include <cstddef>

#include "terminal/keys/key.h"
#include "terminal/keys/typeAhead.h"

// The keys in: bytes read from the terminal, kept in a TypeAhead, taken
// out as keys, the terminal's cursor position reports and its interrupt,
// quit and suspend characters. Pure code: whoever reads the terminal puts
// the bytes in and says when it has waited.

enum class Take {
    key,        // a key, taken
    wait,       // nothing to take until more bytes come
    waitAWhile, // as wait, but if nothing comes for a while, call again with waitedEnough set
};

// Takes the next key: the grammar of what terminals send. A character in
// the locale's encoding (LC_CTYPE), a C0 control included, is a key of its
// own, and so is every character from U+0080 up; a byte that begins no
// character is escapedByteBase + the byte, and the start of one whose rest
// has not come waits a while, then is such bytes. An Escape before a
// character, or before a key's sequence, is Alt with that key; alone, once
// it has waited, it is the key U+001B. CSI and SS3 sequences are keys by
// xterm's, rxvt's and the Linux console's codes, with xterm's modifiers;
// any other whole sequence (the cursor position report among them), and a
// string the terminal sends (OSC, DCS, APC, PM, SOS up to its ST or BEL),
// is dropped whole, and the start of one that has waited, or that grows
// past maxSequenceLength, is keys (ESC P typed: Alt-P). A CR is Enter at
// once; an LF right after it is dropped (see afterCarriageReturn).
Take takeKey(TypeAhead& ahead, Key& key);

// The room after the bytes kept (moved to the front first when enough was
// taken), and its size: none when maxTypeAhead bytes are kept, or nearly.
char* roomFor(TypeAhead& ahead, std::size_t& room);

// After `count` bytes were put into the room.
void received(TypeAhead& ahead, std::size_t count);

// The first whole cursor position report (ESC [ row ; column R) among the
// bytes, taken out wherever it stands among keys: its column from 0, or -1.
int takeCursorColumn(TypeAhead& ahead);

// The terminal's interrupt, quit and suspend characters (c_cc[VINTR],
// c_cc[VQUIT], c_cc[VSUSP]), _POSIX_VDISABLE for none.
struct SignalKeys {
    unsigned char interrupt;
    unsigned char quit;
    unsigned char suspend;
};

enum class SignalKey { none, interrupt, quit, suspend };

// Finds the first of the signal characters among the bytes not looked at
// before, and takes it and every byte before it, as the terminal's own
// flush drops what was typed ahead of it; the bytes after it stay. Bytes
// are looked at as they are: none of these is a byte of a UTF-8
// character.
SignalKey takeSignalKey(TypeAhead& ahead, const SignalKeys& keys);

#endif
