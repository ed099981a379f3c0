#include "terminal/characters/characterBytes.h"

#include <cstdlib>
#include <cwchar>

// An encoding that spells these code points (the low surrogates) has them
// taken apart byte by byte, so that each byte comes out as it came in.
bool isEscapedByte(wchar_t character) {
    return character >= escapedByteBase && character <= escapedByteBase + 0xFF;
}

wchar_t escapedByte(unsigned char byte) {
    return static_cast<wchar_t>(escapedByteBase + byte);
}

std::size_t decodeCharacter(std::string_view bytes, wchar_t& character) {
    std::mbstate_t shift{};
    const std::size_t length = std::mbrtowc(&character, bytes.data(), bytes.size(), &shift);
    if (length == static_cast<std::size_t>(-2)) {
        // The rest may still come, unless no character of the encoding is
        // that long.
        if (bytes.size() < MB_CUR_MAX) {
            return 0;
        }
    } else if (length != static_cast<std::size_t>(-1) && !isEscapedByte(character)) {
        // mbrtowc gives a NUL byte the length 0.
        return length == 0 ? 1 : length;
    }
    character = escapedByte(static_cast<unsigned char>(bytes.front()));
    return 1;
}

std::size_t encodeCharacter(wchar_t character, CharacterBytes& bytes) {
    if (isEscapedByte(character)) {
        bytes[0] = static_cast<char>(character - escapedByteBase);
        return 1;
    }
    std::mbstate_t shift{};
    const std::size_t length = std::wcrtomb(bytes.data(), character, &shift);
    return length == static_cast<std::size_t>(-1) ? 0 : length;
}

std::size_t localeBytes(std::wstring_view text) {
    std::size_t total = 0;
    for (const wchar_t character : text) {
        CharacterBytes bytes{};
        const std::size_t length = encodeCharacter(character, bytes);
        total += length == 0 ? 1 : length;
    }
    return total;
}
