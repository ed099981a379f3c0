#ifndef INFIX_CALC_TERMINAL_ESCAPE_SEQUENCE_H
#define INFIX_CALC_TERMINAL_ESCAPE_SEQUENCE_H

#include <cstddef>
#include <string_view>

// The byte that escape sequences begin with.
constexpr char escape = '\x1b';

// The shape of what terminals send for a key that has no character: an
// Escape, then [ or O, then parameter and intermediate bytes, then one
// final byte (ESC [ 1 ; 5 D for Ctrl-Left, ESC O H for Home); the Linux
// console's ESC [ [ A; and any of these after one more Escape, as some
// terminals send Alt with such a key.
enum class SequenceShape {
    incomplete, // the bytes so far may still become one
    whole,      // a whole sequence begins the bytes
    none,       // the Escape begins no sequence: a key of its own, or Alt with the next one
};

// The shape of what begins `bytes`, which begin with an Escape, and the
// length of a whole sequence.
SequenceShape sequenceShape(std::string_view bytes, std::size_t& length);

#endif
