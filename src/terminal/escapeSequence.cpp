/*
 * Classifies bytes that begin with an Escape by their ranges alone. sequenceShape picks the
 * introducer and rest scans what follows it; the length means something only with `whole`.
 */
#include "terminal/escapeSequence.h"

namespace {

bool isParameter(unsigned char c) {
    return c >= 0x30 && c <= 0x3F;
}

bool isIntermediate(unsigned char c) {
    return c >= 0x20 && c <= 0x2F;
}

bool isFinal(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}

// The shape of the bytes after the introducer ESC [ or ESC O, from `at`.
SequenceShape rest(std::string_view bytes, std::size_t at, std::size_t& length) {
    const auto peek = [&bytes, &at]() { return static_cast<unsigned char>(bytes[at]); };
    while (at < bytes.size() && isParameter(peek())) {
        ++at;
    }
    while (at < bytes.size() && isIntermediate(peek())) {
        ++at;
    }
    // Running out of bytes is no mismatch: ESC [ 1 may still become ESC [ 1 ; 5 D.
    if (at == bytes.size()) {
        return SequenceShape::incomplete;
    }
    if (!isFinal(peek())) {
        return SequenceShape::none;
    }
    // `at` indexes all of `bytes`, so the introducer is counted: ESC [ A gives 3.
    length = at + 1;
    return SequenceShape::whole;
}

} // namespace

SequenceShape sequenceShape(std::string_view bytes, std::size_t& length) {
    if (bytes.size() < 2) {
        return SequenceShape::incomplete;
    }
    switch (bytes[1]) {
    case '[':
        // The Linux console's function keys: one more [ and a letter.
        if (bytes.size() > 2 && bytes[2] == '[') {
            return rest(bytes, 3, length);
        }
        return rest(bytes, 2, length);
    case 'O':
        return rest(bytes, 2, length);
    case escape: {
        // The inner length counts from the second Escape, hence the one added: ESC ESC [ D gives
        // 3, then 4.
        const SequenceShape inner = sequenceShape(bytes.substr(1), length);
        ++length;
        return inner;
    }
    default:
        return SequenceShape::none;
    }
}
