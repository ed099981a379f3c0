/*
 * Checks flushToSignalCharacter, which searches the bytes waiting in a TypeAhead for a signal
 * character, reports the first and drops it with all that waits before it. Bytes go in through
 * receive, the search runs, and what stays is read back as keys or as raw pending bytes. The
 * buffer remembers how far it was searched, so the order of receiving, searching and cutting out
 * reports decides what is found.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "keysTests.h"
#include "terminal/keys/cursorReport.h"
#include "terminal/keys/signalCharacters.h"

namespace {

using SignalKeysTest = Utf8Locale;

struct SignalRow {
    const char* what;
    std::vector<std::string> reads;     // each read, then its signal key looked for
    std::vector<SignalCharacter> found; // after each read
    Keys keys;                          // then taken
};

constexpr SignalCharacters ctrlKeys{0x03, 0x1c, 0x1a};

TEST_F(SignalKeysTest, TakesTheFirstSignalCharacterAndWhatWasTypedBeforeIt) {
    // Some literals are split because a hex escape takes every hex digit after it: \x03 with 12
    // right behind it would be read as one escape.
    const SignalRow rows[] = {
        {"Ctrl-C after lines pasted", {"1+2\r3*4\r5\x03"}, {SignalCharacter::interrupt}, {}},
        // The Ctrl-C taken lies in the buffer past the 2 that comes after.
        {"nothing past what has come",
         {"1\x03", "2"},
         {SignalCharacter::interrupt, SignalCharacter::none},
         text(L"2")},
        {"Ctrl-C first",
         {"\x03"
          "12"},
         {SignalCharacter::interrupt},
         text(L"12")},
        {"Ctrl-\\ between keys",
         {"12\x1c"
          "34"},
         {SignalCharacter::quit},
         text(L"34")},
        {"Ctrl-Z", {"1\x1a"}, {SignalCharacter::suspend}, {}},
        {"none", {"12\x1b[D"}, {SignalCharacter::none}, text(L"12") + Keys{named(KeyName::left)}},
        {"the first of two, then the other",
         {"1\x03"
          "2\x1a"
          "3"},
         {SignalCharacter::interrupt},
         text(L"2\x1a"
              "3")},
        {"two side by side, each found",
         {"\x03\x1a", ""},
         {SignalCharacter::interrupt, SignalCharacter::suspend},
         {}},
        {"in a later read",
         {"12", "3\x1a"
                "4"},
         {SignalCharacter::none, SignalCharacter::suspend},
         text(L"4")},
        {"in the middle of a sequence and of a character",
         {"\x1b[1;\x03\x1b[D", "\xc3\x1c\xa9"},
         {SignalCharacter::interrupt, SignalCharacter::quit},
         {character(0xDCA9)}},
    };
    for (const SignalRow& row : rows) {
        SCOPED_TRACE(row.what);
        TypeAhead ahead;
        std::vector<SignalCharacter> found;
        for (const std::string& read : row.reads) {
            receive(ahead, read);
            // One search a read, even an empty one: a second signal character in the same read
            // stays, and comes out as a plain key if no search follows.
            found.push_back(flushToSignalCharacter(ahead, ctrlKeys));
        }
        EXPECT_EQ(found, row.found);
        // In the last row the second search also drops the Left kept from the first read; the byte
        // A9 is left alone and taken as U+DCA9.
        EXPECT_EQ(takeAll(ahead), row.keys);
    }
}

TEST_F(SignalKeysTest, DropsTheCarriageReturnsEnterWithWhatASignalCharacterDrops) {
    // CR taken as Enter, then Ctrl-C and LF: the LF is no longer the CR's.
    TypeAhead ahead;
    receive(ahead, "1\r");
    EXPECT_EQ(takeAll(ahead), text(L"1\r"));
    receive(ahead, "\x03\n");
    EXPECT_EQ(flushToSignalCharacter(ahead, ctrlKeys), SignalCharacter::interrupt);
    EXPECT_EQ(takeAll(ahead), text(L"\n"));
}

TEST_F(SignalKeysTest, DropsOnlyWhatIsLeftOnceKeysWereTaken) {
    TypeAhead ahead;
    receive(ahead, "12\x03"
                   "3");
    Key key;
    ASSERT_EQ(takeKey(ahead, key), Take::key);
    EXPECT_EQ(flushToSignalCharacter(ahead, ctrlKeys), SignalCharacter::interrupt);
    EXPECT_EQ(ahead.pending(), "3");
}

TEST_F(SignalKeysTest, FindsOneAfterAReportWasTakenOutFromBeforeIt) {
    TypeAhead ahead;
    receive(ahead, "\x1b[2;5R12");
    EXPECT_EQ(flushToSignalCharacter(ahead, ctrlKeys), SignalCharacter::none);
    // The report is six of the eight bytes searched, so the remembered place must move back from 8
    // to 2, or the Ctrl-Z that lands there would be passed over. Column 5 comes back as 4, counted
    // from zero.
    EXPECT_EQ(cutCursorReport(ahead), 4);
    receive(ahead, "\x1a"
                   "3");
    EXPECT_EQ(flushToSignalCharacter(ahead, ctrlKeys), SignalCharacter::suspend);
    EXPECT_EQ(ahead.pending(), "3");
}

TEST_F(SignalKeysTest, FindsOneAfterAReportWhoseStartWasLookedAtBefore) {
    // Looked at up to the middle of what becomes a report: once the report
    // is taken out, the bytes after it are looked at from where it was.
    TypeAhead ahead;
    receive(ahead, "123\x1b[2");
    EXPECT_EQ(flushToSignalCharacter(ahead, ctrlKeys), SignalCharacter::none);
    receive(ahead, "4;80R\x03"
                   "4");
    // Six bytes were searched, the last three of them in the report. With it gone the Ctrl-C lies
    // at offset 3, so the search must go on from there, not from 6.
    EXPECT_EQ(cutCursorReport(ahead), 79);
    EXPECT_EQ(flushToSignalCharacter(ahead, ctrlKeys), SignalCharacter::interrupt);
    EXPECT_EQ(ahead.pending(), "4");
}

TEST_F(SignalKeysTest, TakesNoSignalCharacterThatIsDisabled) {
    // _POSIX_VDISABLE is a byte that may be typed (NUL, Ctrl-Space, on Linux).
    constexpr auto none = static_cast<unsigned char>(_POSIX_VDISABLE);
    TypeAhead ahead;
    // Built from single characters, as a literal would end at a NUL.
    receive(ahead, std::string{'1', static_cast<char>(none), '2'});
    EXPECT_EQ(flushToSignalCharacter(ahead, SignalCharacters{none, none, none}),
              SignalCharacter::none);
    EXPECT_EQ(ahead.pending().size(), 3U);
}

TEST_F(SignalKeysTest, LooksAtEachByteForSignalCharactersOnce) {
    TypeAhead ahead;
    receive(ahead, "1\x03");
    EXPECT_EQ(flushToSignalCharacter(ahead, SignalCharacters{_POSIX_VDISABLE, 0x1c, 0x1a}),
              SignalCharacter::none);
    // The Ctrl-C was passed over while interrupt was disabled; enabling it does not bring the
    // search back.
    EXPECT_EQ(flushToSignalCharacter(ahead, ctrlKeys), SignalCharacter::none);
    EXPECT_EQ(takeAll(ahead), text(L"1\x03"));
}

TEST_F(SignalKeysTest, FindsASignalCharacterAtTheEndOfAFullBuffer) {
    TypeAhead ahead;
    // Leaves room for just one byte, so the Ctrl-C lands in the last place.
    ASSERT_EQ(fill(ahead, std::string(maxTypeAhead - 1, '1')), maxTypeAhead - 1);
    receive(ahead, "\x03");
    EXPECT_EQ(flushToSignalCharacter(ahead, ctrlKeys), SignalCharacter::interrupt);
    EXPECT_EQ(ahead.pending(), "");
}

} // namespace
