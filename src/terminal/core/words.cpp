/*
 * Finds word edges as offsets into a text, without changing it. Forward and backward motion first
 * cross what is between words and then one word, stepping by whole characters; blankWordStart
 * splits at blanks alone.
 */
#include "terminal/core/words.h"

#include <cwctype>

#include "base/characterClass.h"
#include "terminal/core/characterSteps.h"

bool isWordCharacter(wchar_t character) {
    // Below 0x80 the answer does not depend on the locale; above it iswalnum decides by the
    // current one. The test for 0 matters where wchar_t is signed.
    if (character >= 0 && character < 0x80) {
        const auto byte = static_cast<unsigned char>(character);
        return isDigit(byte) || isLetter(byte);
    }
    return std::iswalnum(static_cast<std::wint_t>(character)) != 0;
}

bool isBlank(wchar_t character) {
    return character == L' ' || character == L'\t';
}

// In "12*34" position 0 gives 2, and position 2 crosses the "*" and gives 5. With no word left the
// end of the text is returned.
std::size_t forwardWord(std::wstring_view text, std::size_t position) {
    if (position >= text.size()) {
        return text.size();
    }
    if (!isWordCharacter(text[position])) {
        position = nextCharacter(text, position);
        while (position < text.size() && !isWordCharacter(text[position])) {
            position = nextCharacter(text, position);
        }
    }
    if (position >= text.size()) {
        return text.size();
    }
    position = nextCharacter(text, position);
    while (position < text.size() && isWordCharacter(text[position])) {
        position = nextCharacter(text, position);
    }
    return position;
}

// Looks at the character before the position, which must not exceed the text's size: in "12*34", 5
// gives 3 and 3 gives 0.
std::size_t backwardWord(std::wstring_view text, std::size_t position) {
    if (position == 0) {
        return 0;
    }
    std::size_t before = previousCharacter(text, position);
    if (!isWordCharacter(text[before])) {
        position = before;
        while (position > 0) {
            before = previousCharacter(text, position);
            if (isWordCharacter(text[before])) {
                break;
            }
            position = before;
        }
    }
    while (position > 0) {
        before = previousCharacter(text, position);
        if (!isWordCharacter(text[before])) {
            break;
        }
        position = before;
    }
    return position;
}

// In "a 12*34  " position 9 goes back to 7 and then to 2, where backwardWord would stop at 5.
std::size_t blankWordStart(std::wstring_view text, std::size_t position) {
    while (position > 0 && isBlank(text[position - 1])) {
        --position;
    }
    while (position > 0 && !isBlank(text[position - 1])) {
        --position;
    }
    return position;
}
