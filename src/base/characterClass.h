#ifndef INFIX_CALC_BASE_CHARACTER_CLASS_H
#define INFIX_CALC_BASE_CHARACTER_CLASS_H

// Character classes of the "C" locale, tested on the byte value so that
// bytes 128 to 255 are in no class whatever the locale of the process.

inline bool isSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

inline bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The C0 controls, below the space, and DEL.
inline bool isControl(unsigned char c) {
    return c < ' ' || c == 0x7f;
}

#endif
