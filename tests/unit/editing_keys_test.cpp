// Keys one by one: what goes into the line and what does not, the keys
// that leave it as it is, deletion, and characters that take two columns
// or none (readline steps over a character with the combining marks after
// it). Expected lines and cursors are GNU readline 8.2's, python3's readline
// at a pseudo-terminal, except where the calculator's keys differ from
// readline's and the test says so.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "editingKeys.h"

namespace {

class KeyTest : public EditingTest, public testing::WithParamInterface<EditRow> {};

TEST_P(KeyTest, endsWithReadlinesLineAndCursor) {
    expectRow(editor, GetParam());
}

// U+0080 to U+009F and U+0100 up are text, not Meta keys; Tab goes in, as
// python3's readline binds it; Ctrl-V and Ctrl-Q put in the next key's
// character as it is.
const EditRow characterKeys[] = {
    {L"12", 1,
     L"'\x0080"
     L" '\x009f"
     L"",
     L"1\x0080"
     L"\x009f"
     L"2",
     3},
    {L"12", 1,
     L"'\x0108"
     L" '\x017f"
     L"",
     L"1\x0108"
     L"\x017f"
     L"2",
     3},
    {L"12", 1, L"TAB",
     L"1\x0009"
     L"2",
     2},
    {L"12", 1, L"C-v C-a",
     L"1\x0001"
     L"2",
     2},
    {L"12", 1, L"C-v DEL",
     L"1\x007f"
     L"2",
     2},
    {L"12", 1, L"C-v 'x", L"1x2", 2},
    {L"12", 1, L"C-v TAB",
     L"1\x0009"
     L"2",
     2},
    {L"12", 1, L"C-q C-b",
     L"1\x0002"
     L"2",
     2},
    {L"12", 1, L"M-SPC C-e C-x C-x", L"12", 1},
};

const EditRow keysThatLeaveTheLine[] = {
    {L"12", 1, L"C-SPC", L"12", 1},   {L"12", 1, L"C-^", L"12", 1},
    {L"12", 1, L"C-x 'a", L"12", 1},  {L"12", 1, L"C-x C-g", L"12", 1},
    {L"12", 1, L"C-x C-r", L"12", 1}, {L"12", 1, L"M-q", L"12", 1},
    {L"12", 1, L"M-3", L"12", 1},     {L"12", 1, L"M-.", L"12", 1},
    {L"12", 1, L"M-RET", L"12", 1},   {L"12", 1, L"M-C-i", L"12", 1},
    {L"12", 1, L"PgUp", L"12", 1},    {L"12", 1, L"PgDn", L"12", 1},
    {L"12", 1, L"F1", L"12", 1},      {L"12", 1, L"C-l", L"12", 1},
    {L"12", 1, L"M-C-l", L"12", 1},   {L"12", 1, L"C-g", L"12", 1},
};

const EditRow deletions[] = {
    {L"12", 1, L"C-d", L"1", 1},
    {L"12", 2, L"C-d", L"12", 2},
    {L"12", 1, L"Delete", L"1", 1},
    {L"12", 2, L"Delete", L"12", 2},
    {L"12", 1, L"BS", L"2", 0},
    {L"12", 0, L"DEL", L"12", 0},
    {L"ae\x0301"
     L"b",
     3, L"DEL", L"ab", 1},
    {L"ae\x0301"
     L"b",
     1, L"C-d", L"ab", 1},
};

const EditRow wideAndCombining[] = {
    // A mark with no character before it to combine with: C-f steps over
    // it and stops at the end (readline's _rl_find_next_mbchar with
    // MB_FIND_NONZERO passes zero-width characters, and the line's end).
    {L"\x0301", 0, L"C-f", L"\x0301", 1},
    {L"\x0301\x0301", 0, L"C-f", L"\x0301\x0301", 2},
    {L"ae\x0301"
     L"b",
     3, L"C-b",
     L"ae\x0301"
     L"b",
     1},
    {L"ae\x0301"
     L"b",
     1, L"C-f",
     L"ae\x0301"
     L"b",
     3},
    {L"ae\x0301"
     L"b",
     3, L"DEL", L"ab", 1},
    {L"ae\x0301"
     L"b",
     1, L"C-d", L"ab", 1},
    {L"ae\x0301"
     L"b",
     3, L"C-t",
     L"abe\x0301"
     L"",
     4},
    {L"ae\x0301"
     L"",
     3, L"C-t",
     L"e\x0301"
     L"a",
     3},
    {L"a\x4e2d"
     L"b",
     2, L"C-b",
     L"a\x4e2d"
     L"b",
     1},
    {L"a\x4e2d"
     L"b",
     1, L"C-t",
     L"\x4e2d"
     L"ab",
     2},
    {L"x\x4e2d"
     L"e\x0301"
     L"y",
     0, L"M-u",
     L"X\x4e2d"
     L"E\x0301"
     L"Y",
     5},
    {L"\x01c6"
     L"x",
     0, L"M-c",
     L"\x01c4"
     L"x",
     2},
    {L"\x00df"
     L"",
     0, L"M-u",
     L"\x00df"
     L"",
     1},
    {L"\x0301"
     L"a",
     1, L"C-b",
     L"\x0301"
     L"a",
     0},
    {L"a\x0300"
     L"b",
     1, L"C-f",
     L"a\x0300"
     L"b",
     3},
    {L"a\x0300"
     L"b",
     3, L"DEL",
     L"a\x0300"
     L"",
     2},
};

INSTANTIATE_TEST_SUITE_P(CharacterKeys, KeyTest, testing::ValuesIn(characterKeys), editRowName);
INSTANTIATE_TEST_SUITE_P(KeysThatLeaveTheLine, KeyTest, testing::ValuesIn(keysThatLeaveTheLine),
                         editRowName);
INSTANTIATE_TEST_SUITE_P(Deletions, KeyTest, testing::ValuesIn(deletions), editRowName);
INSTANTIATE_TEST_SUITE_P(WideAndCombining, KeyTest, testing::ValuesIn(wideAndCombining),
                         editRowName);

// Where the calculator's keys are not readline's: readline takes the bytes
// of an escape sequence it does not bind as keys of their own (Shift-Left
// puts "D" in the line), toggles overwrite mode with Insert and does not bind
// Alt-Delete.
const EditRow calculatorsOwnKeys[] = {
    {L"12", 1, L"S-Left", L"12", 1},     {L"12", 1, L"C-S-Left", L"12", 1},
    {L"12", 1, L"Insert 'x", L"1x2", 2}, {L"3.5+x", 1, L"M-Delete", L"3+x", 1},
    {L"12", 1, L"C-x Left", L"12", 1},
};

INSTANTIATE_TEST_SUITE_P(CalculatorsOwnKeys, KeyTest, testing::ValuesIn(calculatorsOwnKeys),
                         editRowName);

using KeyOutcomeTest = EditingTest;

TEST_F(KeyOutcomeTest, ctrlDEndsTheInputOnAnEmptyLineOnly) {
    EXPECT_EQ(type(L"C-d"), Step::endOfInput);
    beginLine(editor);
    start(L"12", 2);
    EXPECT_TRUE(rings(type(L"C-d")));
    EXPECT_TRUE(rings(type(L"DEL DEL Delete")));
    EXPECT_EQ(type(L"C-d"), Step::endOfInput);
}

TEST_F(KeyOutcomeTest, enterIsCrOrLfAndGivesTheLine) {
    start(L"1+2", 1);
    EXPECT_EQ(applyKey(editor, keysOf(L"RET")[0]), Step::accept);
    EXPECT_EQ(acceptedLine(editor), L"1+2");
    beginLine(editor);
    start(L"3", 0);
    EXPECT_EQ(applyKey(editor, keysOf(L"LF")[0]), Step::accept);
    EXPECT_EQ(acceptedLine(editor), L"3");
}

// Readline rings where a command has nothing to do.
TEST_F(KeyOutcomeTest, aCommandWithNothingToDoRings) {
    start(L"1+2", 3);
    EXPECT_TRUE(rings(type(L"C-f")));
    EXPECT_TRUE(rings(type(L"C-] '1")));
    EXPECT_EQ(type(L"C-w"), Step::done);
    EXPECT_EQ(type(L"C-y"), Step::done);
    EXPECT_TRUE(rings(type(L"C-a C-b")));
}

TEST_F(KeyOutcomeTest, theSessionsOwnOutcomes) {
    EXPECT_EQ(type(L"C-l"), Step::clearScreen);
    EXPECT_EQ(type(L"M-C-l"), Step::clearDisplay);
    EXPECT_TRUE(rings(type(L"C-g")));
    EXPECT_TRUE(rings(type(L"C-x 'a")));
    EXPECT_EQ(type(L"PgUp"), Step::done);
}

// The line never holds a CR or LF, nor NUL, not even through Ctrl-V; the
// other C0 controls go in through Ctrl-V only.
TEST_F(KeyOutcomeTest, controlCharactersGoInThroughCtrlVOnly) {
    start(L"12", 1);
    type(L"C-v RET C-v LF C-v C-SPC C-^ C-] C-]");
    EXPECT_EQ(line(), L"12");
    EXPECT_EQ(cursor(), 1U);
    type(L"C-v C-^ C-v ESC");
    EXPECT_EQ(line(), L"1\x1e\x1b"
                      L"2");
}

// Ctrl-V then an Alt key: its Escape goes in, then the key acts without Alt.
TEST_F(KeyOutcomeTest, ctrlVThenAnAltKeyPutsInItsEscape) {
    start(L"12", 2);
    type(L"C-v M-C-a");
    EXPECT_EQ(line(), L"12\x1b");
    EXPECT_EQ(cursor(), 0U);
}

// The terminal's interrupt, quit and suspend characters are the session's,
// which takes them out of the bytes read; Ctrl-C, Ctrl-Z and Ctrl-\ that
// reach the editor (the terminal's characters are others) are unbound, as in
// readline: the bell, and a run of kills goes on through them.
TEST_F(KeyOutcomeTest, signalCharactersChangeNothing) {
    start(L"1+2 3", 5);
    type(L"C-w C-c C-z C-\\");
    applyKey(editor, withModifiers(L'z', true, false));
    type(L"C-w C-y");
    EXPECT_EQ(line(), L"1+2 3");
}

// The terminal's erase, kill, word-erase and literal-next characters, bound
// as readline binds them with bind-tty-special-chars on. Each row is what
// python3's input() gives at a pseudo-terminal under that stty.
struct TerminalCharacterRow {
    const char* stty;
    TerminalCharacters characters;
    std::wstring line;
    std::size_t cursor;
    std::wstring keys;
    std::wstring expected;
};

constexpr TerminalCharacters ofStty(wchar_t erase, wchar_t kill, wchar_t wordErase,
                                    wchar_t literalNext) {
    return {erase, kill, wordErase, literalNext};
}

constexpr wchar_t none = noCharacter;

TEST_F(KeyOutcomeTest, theTerminalsEditingCharactersAreBoundAsReadlineBindsThem) {
    const TerminalCharacterRow rows[] = {
        {"the defaults (erase ^?, kill ^U, werase ^W, lnext ^V) change nothing",
         ofStty(0x7f, control('U'), control('W'), control('V')), L"1+2 34", 6, L"C-w DEL C-u", L""},
        {"werase ^T: Ctrl-T erases a word", ofStty(none, none, control('T'), none), L"12 34", 5,
         L"C-t", L"12 "},
        {"lnext ^B: Ctrl-B puts the next key in as it is", ofStty(none, none, none, control('B')),
         L"12", 2, L"C-b C-a '3",
         L"12\x01"
         L"3"},
        {"erase ^A: Ctrl-A deletes backward", ofStty(control('A'), none, none, none), L"123", 3,
         L"C-a", L"12"},
        {"kill ^A: Ctrl-A kills back to the start", ofStty(none, control('A'), none, none),
         L"1 2 3", 5, L"C-b C-a", L"3"},
        {"erase a: a character that inserts is bound too", ofStty(L'a', none, none, none), L"12", 2,
         L"'a3", L"13"},
        {"werase and erase both ^T: the word erase is bound last",
         ofStty(control('T'), none, control('T'), none), L"12 34", 5, L"C-t", L"12 "},
        {"kill ^X: Ctrl-X stays a prefix (C-x C-u undoes)", ofStty(none, control('X'), none, none),
         L"", 0, L"'12 C-x C-u", L""},
        {"lnext ^[: Escape stays a prefix of Alt keys", ofStty(none, none, none, control('[')),
         L"12", 2, L"M-b '3", L"312"},
        // Escape alone, once it waited, does nothing here (readline's callback
        // interface takes the key after it as an Alt key all the same).
        {"lnext ^[: Escape alone is no literal next", ofStty(none, none, none, control('[')), L"12",
         2, L"ESC C-a '3", L"312"},
        {"werase ^T: an Alt key with it is no terminal character",
         ofStty(none, none, control('T'), none), L"1 23", 4, L"M-C-t", L"1 23"},
    };
    for (const TerminalCharacterRow& row : rows) {
        SCOPED_TRACE(row.stty);
        beginLine(editor);
        bindTerminalCharacters(editor, row.characters);
        start(row.line, row.cursor);
        type(row.keys);
        EXPECT_EQ(line(), row.expected);
    }
}

// A terminal may send Ctrl with a character for the control character
// (xterm's modifyOtherKeys), and Shift with the character typed.
TEST_F(KeyOutcomeTest, modifiersWithACharacterAreItsControlCharacterOrTheCharacter) {
    start(L"12", 2);
    applyKey(editor, withModifiers(L'a', true, false));
    EXPECT_EQ(cursor(), 0U);
    type(L"C-f");
    applyKey(editor, withModifiers(L' ', true, false));
    type(L"C-e");
    applyKey(editor, withModifiers(L'X', false, true));
    EXPECT_EQ(line(), L"12X");
    applyKey(editor, withModifiers(L'_', true, false));
    EXPECT_EQ(line(), L"12");
    type(L"C-x C-x");
    EXPECT_EQ(cursor(), 1U);
    applyKey(editor, withModifiers(L'@', true, false));
    type(L"C-a C-x C-x");
    EXPECT_EQ(cursor(), 1U);
    applyKey(editor, withModifiers(L'1', true, false));
    applyKey(editor, withModifiers(L'\t', false, true));
    EXPECT_EQ(line(), L"12");
}

// The function keys carry their number as their character: F21 after Ctrl-X
// is no Ctrl-U.
TEST_F(KeyOutcomeTest, ctrlXThenAKeyItDoesNotBindRings) {
    type(L"'12");
    type(L"C-x");
    Key f21;
    f21.name = KeyName::function;
    f21.character = 21;
    EXPECT_TRUE(rings(applyKey(editor, f21)));
    EXPECT_EQ(line(), L"12");
}

// In a locale of one byte a character, the other case of a letter may have
// no byte: ISO 8859-1 has y with diaeresis but not its capital (U+0178).
TEST_F(KeyOutcomeTest, aCaseTheLocaleCannotEncodeStaysAsItWas) {
    const char* latin1 = nullptr;
    for (const char* name : {"en_US.ISO-8859-1", "en_US.iso88591", "en_US", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr && MB_CUR_MAX == 1 &&
            std::wctob(0xff) == 0xff) {
            latin1 = name;
            break;
        }
    }
    if (latin1 == nullptr) {
        GTEST_SKIP() << "no ISO 8859-1 locale";
    }
    start(L"\x00fd\x00ff", 0);
    type(L"M-u");
    EXPECT_EQ(line(), L"\x00dd\x00ff");
}

using LengthBoundTest = EditingTest;

// The most characters the line holds: 4096.
constexpr std::size_t bound = 4096;

TEST_F(LengthBoundTest, typingStopsAtTheBound) {
    start(std::wstring(bound - 1, L'1'), 0);
    EXPECT_EQ(type(L"'2"), Step::done);
    EXPECT_TRUE(rings(type(L"'3")));
    EXPECT_EQ(line().size(), bound);
    EXPECT_EQ(line().substr(0, 2), L"21");
}

TEST_F(LengthBoundTest, yankPopAfterAYankCutShortRings) {
    start(L"abc", 3);
    type(L"C-w");
    start(std::wstring(bound - 1, L'1'), 0);
    EXPECT_EQ(type(L"C-y"), Step::done);
    EXPECT_TRUE(rings(type(L"M-y")));
    EXPECT_EQ(line().substr(0, 2), L"a1");
}

TEST_F(LengthBoundTest, aYankPutsInWhatFits) {
    start(std::wstring(bound - 3, L'1') + L" 23", bound);
    type(L"C-w 'x C-y");
    EXPECT_EQ(line().size(), bound);
    EXPECT_EQ(line().substr(bound - 4), L"1 x2");
    EXPECT_TRUE(rings(type(L"C-y")));
    EXPECT_EQ(line().size(), bound);
}

// At the end of the line the second word takes the blanks after it along,
// as readline's: "123 4  " becomes "4   123".
TEST_F(LengthBoundTest, transposingWordsOfAFullLineKeepsThemWhole) {
    start(L"123 4" + std::wstring(bound - 5, L' '), bound);
    type(L"M-t");
    EXPECT_EQ(line().substr(0, 2), L"4 ");
    EXPECT_EQ(line().substr(bound - 4), L" 123");
    EXPECT_EQ(line().size(), bound);
}

} // namespace
