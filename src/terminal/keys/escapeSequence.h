#ifndef INFIX_CALC_TERMINAL_KEYS_ESCAPE_SEQUENCE_H
#define INFIX_CALC_TERMINAL_KEYS_ESCAPE_SEQUENCE_H

#include <cstddef>
#include <string_view>

// ESC, the byte that escape sequences begin with.
constexpr char escByte = '\x1b';

// The longest escape sequence or string a terminal sends, and longer than
// any it sends for a key: what has come this far without its end is keys
// (a person typing Alt-Shift-P sends what begins a DCS string).
constexpr std::size_t maxSequenceLength = 4096;

// What terminals send after an Escape, by ECMA-48's grammar: a control
// sequence (CSI: ESC [, parameter bytes 0x30-0x3F, intermediate bytes
// 0x20-0x2F, a final byte 0x40-0x7E), as most keys that have no character
// are sent (ESC [ 1 ; 5 D for Ctrl-Left) and the terminal's answers too;
// SS3 (ESC O) and a final byte, the same grammar; the Linux console's
// function keys (ESC [ [ and a letter); a command string (OSC ESC ],
// DCS ESC P, APC ESC _, PM ESC ^) or a character string (SOS ESC X), up
// to the string terminator (ST, ESC \) or BEL, as the terminal's answers
// come. Any of the first three may come after one more Escape, as some
// terminals send Alt with such a key.
enum class SequenceKind {
    controlSequence,
    singleShift,
    linuxFunction,
    string,
};

enum class SequenceShape {
    incomplete, // the bytes so far may still become one
    whole,      // a whole sequence begins the bytes
    none,       // the Escape begins no sequence: a key of its own, or Alt with the next one
};

struct SequenceEnd {
    SequenceShape shape = SequenceShape::none;
    SequenceKind kind = SequenceKind::controlSequence;
    // whole: the sequence's length; incomplete: how many bytes are known
    // to begin one, where a look at more bytes may go on.
    std::size_t length = 0;
    // The sequence comes after one more Escape.
    bool altPrefix = false;
};

// The shape of what begins `bytes`, which begin with an Escape. `checked`
// is the length of an earlier incomplete answer on the same first bytes
// (0 for none): those are not looked at again.
SequenceEnd sequenceEnd(std::string_view bytes, std::size_t checked = 0);

#endif
