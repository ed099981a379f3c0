/*
 * Asks the C library's wide-character functions about a character, so that the answers follow the
 * locale, after shortcuts for ranges where the answer is fixed.
 */
#include "terminal/characters/characterKinds.h"

#include <cwchar>
#include <cwctype>

#include "terminal/characters/characterBytes.h"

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

int printableWidth(wchar_t character) {
    if (isPrintableAscii(character)) {
        return 1;
    }
    // Comes before wcwidth, which gives NUL 0: without this test NUL would pass for a combining
    // mark instead of getting -1.
    if (std::iswprint(static_cast<std::wint_t>(character)) == 0) {
        return -1;
    }
    return wcwidth(character);
}

wchar_t changedCase(wchar_t character, bool upper) {
    const auto changed =
        static_cast<wchar_t>(upper ? std::towupper(static_cast<std::wint_t>(character))
                                   : std::towlower(static_cast<std::wint_t>(character)));
    CharacterBytes bytes{};
    // Length 0 means that the locale has no bytes for the other case.
    if (changed == character || encodeCharacter(changed, bytes) == 0) {
        return character;
    }
    return changed;
}
