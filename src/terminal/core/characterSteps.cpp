/*
 * Moves a position through the text so that zero-width characters stay with the one before them.
 */
#include "terminal/core/characterSteps.h"

#include "terminal/characters/characterKinds.h"

std::size_t nextCharacter(std::wstring_view text, std::size_t position) {
    while (position < text.size()) {
        const bool counted = !isZeroWidth(text[position]);
        ++position;
        if (counted) {
            break;
        }
    }
    // Where U+0301 has no width, "e", U+0301, "x" from 0 gives 1 above and 2 here.
    while (position < text.size() && isZeroWidth(text[position])) {
        ++position;
    }
    return position;
}

std::size_t previousCharacter(std::wstring_view text, std::size_t position) {
    while (position > 0) {
        --position;
        if (!isZeroWidth(text[position])) {
            return position;
        }
    }
    return 0;
}
