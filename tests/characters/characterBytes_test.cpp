/*
 * Checks the conversion between bytes and wide characters in both directions. Fixed cases set out
 * what decoding gives for whole, unfinished and invalid UTF-8, and what encoding gives for
 * characters, escaped bytes and a surrogate. The last test joins the two: random bytes are decoded
 * and encoded again, and must come back unchanged.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../keys/utf8Locale.h"
#include "terminal/characters/characterBytes.h"

namespace {

using CharacterBytesTest = Utf8Locale;

// The count that encodeCharacter returns sets the length of the string, so a NUL byte is kept and
// a count of 0 gives an empty string.
std::string encoded(wchar_t character) {
    CharacterBytes bytes{};
    return std::string(bytes.data(), encodeCharacter(character, bytes));
}

TEST_F(CharacterBytesTest, DecodesACharacterOrEscapesAByteOrWaitsForTheRest) {
    const struct {
        std::string bytes;
        std::size_t length;
        wchar_t character;
    } cases[] = {
        {"a", 1, L'a'},
        {"ab", 1, L'a'},
        {std::string(1, '\0'), 1, L'\0'},
        {"\xc3\xa9", 2, L'\xe9'},
        {"\xe2\x82\xac+", 3, L'\x20ac'},
        {"\xf0\x9f\x98\x80", 4, static_cast<wchar_t>(0x1F600)},
        // The start of a character whose rest is still to come.
        {"\xc3", 0, 0},
        {"\xe2\x82", 0, 0},
        // Bytes that begin no character: each alone, escaped.
        {"\xc3"
         "a",
         1, static_cast<wchar_t>(0xDCC3)},
        {"\xff", 1, static_cast<wchar_t>(0xDCFF)},
        {"\x80", 1, static_cast<wchar_t>(0xDC80)},
        {"\xc0\xaf", 1, static_cast<wchar_t>(0xDCC0)},
        // The UTF-8 spelling of an escaped byte is taken apart.
        {"\xed\xb3\xa9", 1, static_cast<wchar_t>(0xDCED)},
    };
    for (const auto& [bytes, length, character] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        wchar_t decoded = L'?';
        EXPECT_EQ(decodeCharacter(bytes, decoded), length);
        // Length 0 means that the bytes may yet become a character, so there is none to compare.
        if (length > 0) {
            EXPECT_EQ(static_cast<long>(decoded), static_cast<long>(character));
        }
    }
}

TEST_F(CharacterBytesTest, EncodesACharacterAsItsBytesAndAnEscapedByteAsThatByte) {
    EXPECT_EQ(encoded(L'a'), "a");
    EXPECT_EQ(encoded(L'\xe9'), "\xc3\xa9");
    EXPECT_EQ(encoded(escapedByte(0xE9)), "\xe9");
    EXPECT_EQ(encoded(escapedByte(0x80)), "\x80");
    EXPECT_EQ(encoded(escapedByte(0x00)), std::string(1, '\0'));
    EXPECT_EQ(encoded(escapedByte(0xFF)), "\xff");
    // A surrogate has no UTF-8 bytes.
    EXPECT_EQ(encoded(static_cast<wchar_t>(0xD800)), "");
}

TEST_F(CharacterBytesTest, KeepsEveryByteOfAnyInput) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> size(1, 12);
    for (int round = 0; round < 5000; ++round) {
        std::string input;
        for (int at = size(random); at > 0; --at) {
            // Mostly bytes that begin or continue UTF-8 characters.
            const int value = byte(random);
            // Two rounds in three set the top bit, so 0x41 becomes 0xC1; every third round keeps
            // the byte as drawn, ASCII and NUL included.
            input += static_cast<char>(round % 3 == 0 ? value : 0x80 | (value & 0x7F));
        }
        std::string output;
        std::string_view rest = input;
        while (!rest.empty()) {
            wchar_t character = 0;
            std::size_t length = decodeCharacter(rest, character);
            if (length == 0) {
                // Nothing more comes: the bytes waiting are taken one by one.
                length = 1;
                // Without this step the loop would never end on an input such as E2 82. E2 is
                // escaped here, and 82 then decodes as a byte that begins no character.
                character = escapedByte(static_cast<unsigned char>(rest.front()));
            }
            output += encoded(character);
            rest.remove_prefix(length);
        }
        ASSERT_EQ(output, input) << testing::PrintToString(input);
    }
}

} // namespace
