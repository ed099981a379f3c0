#include <gtest/gtest.h>

#include <string>

#include "../keys/utf8Locale.h"
#include "terminal/characters/characterBytes.h"
#include "terminal/characters/characterKinds.h"

namespace {

using CharacterKindsTest = Utf8Locale;

// Each kind at its edges: the C0 controls and DEL are controls, the C1
// controls are not printable but no control keys, a surrogate that stands
// for an escaped byte is not printable either.
TEST_F(CharacterKindsTest, TellsControlsPrintableAsciiAndTheColumnsOfEachCharacter) {
    const struct {
        wchar_t character;
        bool control;
        bool ascii;
        int width;
        bool zeroWidth;
    } cases[] = {
        {L'\0', true, false, -1, true},
        {L'\x1f', true, false, -1, false},
        {L' ', false, true, 1, false},
        {L'~', false, true, 1, false},
        {L'\x7f', true, false, -1, false},
        {L'\x80', false, false, -1, false},
        {L'\x9f', false, false, -1, false},
        {L'\xe9', false, false, 1, false},
        {L'\x2ff', false, false, 1, false},
        {L'\x301', false, false, 0, true},
        {L'\x200b', false, false, 0, true},
        {L'\x4e2d', false, false, 2, false},
        {static_cast<wchar_t>(0x1F600), false, false, 2, false},
        {escapedByte(0xE9), false, false, -1, false},
        {static_cast<wchar_t>(0xD800), false, false, -1, false},
        // A character whose low byte is a control's.
        {static_cast<wchar_t>(0x11F), false, false, 1, false},
    };
    for (const auto& [character, control, ascii, width, zeroWidth] : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<long>(character));
        EXPECT_EQ(isControlCharacter(character), control);
        EXPECT_EQ(isPrintableAscii(character), ascii);
        EXPECT_EQ(printableWidth(character), width);
        EXPECT_EQ(isZeroWidth(character), zeroWidth);
    }
}

TEST_F(CharacterKindsTest, ControlBytesAreTheC0ControlsAndDel) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        EXPECT_EQ(isControl(static_cast<unsigned char>(byte)), byte < 0x20 || byte == 0x7f);
    }
}

// The other case, where there is one: ß has no capital of one character,
// and an escaped byte no case at all.
TEST_F(CharacterKindsTest, ChangesCaseWhereTheLocaleCanWriteTheOtherCase) {
    const struct {
        wchar_t character;
        bool upper;
        wchar_t changed;
    } cases[] = {
        {L'a', true, L'A'},        {L'A', false, L'a'},
        {L'A', true, L'A'},        {L'\xe9', true, L'\xc9'},
        {L'\xc9', false, L'\xe9'}, {L'1', true, L'1'},
        {L'\xdf', true, L'\xdf'},  {escapedByte(0xE9), true, escapedByte(0xE9)},
    };
    for (const auto& [character, upper, changed] : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<long>(character));
        EXPECT_EQ(static_cast<long>(changedCase(character, upper)), static_cast<long>(changed));
    }
}

TEST_F(CharacterKindsTest, CountsTheBytesOfATextAndOneForACharacterWithNone) {
    const struct {
        std::wstring text;
        std::size_t bytes;
    } cases[] = {
        {L"", 0},
        {L"1+2", 3},
        {L"\xe9\x20ac", 5},
        {std::wstring(1, escapedByte(0xE9)) + L"a", 2},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), 1},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)), 4},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(testing::Message() << text.size() << " characters");
        EXPECT_EQ(localeBytes(text), bytes);
    }
}

} // namespace
