#include "terminal/core/characters.h"

#include <cwchar>
#include <cwctype>

#include "terminal/keys/characterBytes.h"

namespace {

// Below the combining diacritical marks (U+0300) no character but NUL has
// no width, in any locale.
constexpr wchar_t firstCombiningMark = 0x300;

} // namespace

bool isZeroWidth(wchar_t character) {
    if (character > 0 && character < firstCombiningMark) {
        return false;
    }
    return wcwidth(character) == 0;
}

std::size_t nextCharacter(std::wstring_view text, std::size_t position) {
    while (position < text.size()) {
        const bool counted = !isZeroWidth(text[position]);
        ++position;
        if (counted) {
            break;
        }
    }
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

namespace {

// The bytes of one character in the locale (an escaped byte is its one
// byte), or 0 where it has none.
std::size_t characterBytes(wchar_t character) {
    CharacterBytes bytes{};
    return encodeCharacter(character, bytes);
}

} // namespace

std::size_t localeBytes(std::wstring_view text) {
    std::size_t total = 0;
    for (const wchar_t character : text) {
        const std::size_t length = characterBytes(character);
        total += length == 0 ? 1 : length;
    }
    return total;
}

wchar_t changedCase(wchar_t character, bool upper) {
    const auto changed =
        static_cast<wchar_t>(upper ? std::towupper(static_cast<std::wint_t>(character))
                                   : std::towlower(static_cast<std::wint_t>(character)));
    if (changed == character || characterBytes(changed) == 0) {
        return character;
    }
    return changed;
}
