#ifndef INFIX_CALC_TERMINAL_KEYS_KEY_DECODER_H
#define INFIX_CALC_TERMINAL_KEYS_KEY_DECODER_H

#include "terminal/keys/key.h"
#include "terminal/keys/typeAhead.h"

// The keys in: bytes read from the terminal, kept in a TypeAhead, taken
// out as keys. Pure code: whoever reads the terminal puts the bytes in and
// notes its pauses (TypeAhead::notePause).

enum class Take {
    key,        // a key, taken
    wait,       // nothing to take until more bytes come
    waitAWhile, // as wait, but if nothing comes for a while, note the pause and call again
};

// What an Escape that nothing has followed is: readline's Meta prefix, which
// waits for the key it prefixes however long that takes (emacs mode gives
// Escape no command of its own); or, where Escape has one (it ends an
// incremental search), a key of its own once it has waited a while.
enum class LoneEscape { metaPrefix, key };

// Takes the next key: the grammar of what terminals send. A character in
// the locale's encoding (LC_CTYPE), a C0 control included, is a key of its
// own, and so is every character from U+0080 up; a byte that begins no
// character is escapedByteBase + the byte, and the start of one whose rest
// has not come waits a while, then is such bytes. An Escape before a
// character, or before a key's sequence, is Alt with that key, whatever the
// pause between them; alone it waits as `lone` says, and as a key it is
// U+001B. CSI and SS3 sequences are keys by xterm's, rxvt's and the Linux
// console's codes, with xterm's modifiers, and wait for their rest however
// long it takes, as readline does; any other whole sequence (the cursor
// position report among them), and a string the terminal sends (OSC, DCS,
// APC, PM, SOS up to its ST or BEL), is dropped whole. The start of a string
// or of a sequence after two Escapes that has waited, and any start that
// grows past maxSequenceLength, is keys (ESC P typed: Alt-P; Escape Escape:
// Alt-Escape). A CR is Enter at once; an LF right after it, however late,
// is dropped (TypeAhead::noteEnter).
Take takeKey(TypeAhead& ahead, Key& key, LoneEscape lone = LoneEscape::metaPrefix);

#endif
