#ifndef INFIX_CALC_TERMINAL_CHARACTERS_CHARACTER_KINDS_H
#define INFIX_CALC_TERMINAL_CHARACTERS_CHARACTER_KINDS_H

#include <type_traits>

#include "base/characterClass.h"

// What a character of the line is in the locale of the process (LC_CTYPE):
// a control character, printable ASCII, how many columns a terminal gives
// it, and its other case.

// The code point of a character, whichever way wchar_t is signed.
inline std::make_unsigned_t<wchar_t> codePoint(wchar_t character) {
    // A character's code point, which no byte ever is: the check for bytes
    // taken as signed characters does not apply.
    // NOLINTNEXTLINE(bugprone-signed-char-misuse,cert-str34-c)
    return static_cast<std::make_unsigned_t<wchar_t>>(character);
}

// A C0 control or DEL: shown as ^ and a letter, taken as a control key.
inline bool isControlCharacter(wchar_t character) {
    return codePoint(character) < 0x80 && isControl(static_cast<unsigned char>(character));
}

// A space to a tilde: one column, and the same byte in the encoding of
// every locale.
inline bool isPrintableAscii(wchar_t character) {
    return codePoint(character) < 0x80 && !isControl(static_cast<unsigned char>(character));
}

// wcwidth(3) is 0: a combining mark, a zero-width space.
bool isZeroWidth(wchar_t character);

// The columns a terminal gives `character`, where the locale has it as a
// printable character (iswprint(3)): 0 for a mark that combines with the
// character before it, 1, or 2 for a double-width one. -1 for one that is
// not printable: a control character (C0 or C1), a surrogate such as one
// that stands for an escaped byte.
int printableWidth(wchar_t character);

// towupper(3) or towlower(3) of the character, or the character itself where
// the locale cannot encode the other case (wcrtomb(3) fails).
wchar_t changedCase(wchar_t character, bool upper);

#endif
