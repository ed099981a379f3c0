#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/escapeSequence.h"
#include "terminal/keyTable.h"
#include "terminal/typeAhead.h"
#include "terminalTests.h"

namespace {

using TypeAheadTest = Utf8Locale;

// Puts what fits of `bytes` into `ahead`, as a read from the terminal
// would; how much fitted.
std::size_t receive(TypeAhead& ahead, std::string_view bytes) {
    std::size_t room = 0;
    char* const into = roomFor(ahead, room);
    const std::size_t count = std::min(room, bytes.size());
    std::memcpy(into, bytes.data(), count);
    received(ahead, count);
    return count;
}

// The keys taken from `reads`, each read taken as far as it goes before the
// next comes; after the last, if what is left waits a while, the while
// passes. Keys are written as wide strings, one character a key.
std::wstring keysOf(const std::vector<std::string>& reads, bool searching = false) {
    TypeAhead ahead;
    std::wstring keys;
    Take take = Take::wait;
    const auto takeAll = [&]() {
        wchar_t key = 0;
        while ((take = takeKey(ahead, searching, key)) == Take::key) {
            keys += key;
        }
    };
    for (std::string_view read : reads) {
        while (!read.empty()) {
            read.remove_prefix(receive(ahead, read));
            takeAll();
        }
    }
    if (take == Take::waitAWhile) {
        ahead.waitedEnough = true;
        takeAll();
    }
    return keys;
}

struct KeysCase {
    const char* what;
    std::vector<std::string> reads;
    std::wstring keys;
};

TEST_F(TypeAheadTest, TakesCharactersAndTheKeysOfTheKeyTableAndDropsOtherSequences) {
    const KeysCase cases[] = {
        {"plain keys", {"12+3"}, L"12+3"},
        {"a NUL byte and what follows it",
         {std::string("1\0"
                      "2",
                      3)},
         std::wstring(L"1\0"
                      L"2",
                      3)},
        {"a character in two reads", {"2\xc3", "\xa9"}, L"2\xe9"},
        {"a character in three reads", {"\xe2", "\x82", "\xac+"}, L"\x20ac+"},
        {"a byte that begins no character",
         {"\xc3+"},
         std::wstring{static_cast<wchar_t>(0xDCC3), L'+'}},
        {"known sequences", {"\x1b[D\x1bOH\x1b[1;5C\x1b[3~"}, L"\x1b[D\x1bOH\x1b[1;5C\x1b[3~"},
        {"a known sequence in two reads", {"\x1b[1;", "5D"}, L"\x1b[1;5D"},
        {"a known sequence after Escape", {"\x1b\x1b[D"}, L"\x1b\x1b[D"},
        {"Insert, Page Up, Page Down", {"1\x1b[2~\x1b[5~\x1b[6~2"}, L"12"},
        {"function keys", {"\x1bOP\x1b[15~\x1b[24~\x1b[1;2P\x1b[[A"}, L""},
        {"keys with Shift", {"\x1b[1;2A\x1b[1;2R"}, L""},
        {"an unknown sequence after Escape", {"\x1b\x1b[5~3"}, L"3"},
        {"an unknown sequence in three reads", {"\x1b", "[1", "5~4"}, L"4"},
        {"Alt and a key",
         {"\x1b"
          "b"},
         L"\x1b"
         L"b"},
        {"Escape alone, once it has waited", {"\x1b"}, L"\x1b"},
        {"the start of a character, once it has waited",
         {"1\xc3"},
         std::wstring{L'1', static_cast<wchar_t>(0xDCC3)}},
        {"Escape and a control character", {"\x1b\x03"}, L"\x1b\x03"},
        // What could begin a sequence but fills the buffer is keys.
        {"an unfinished sequence as long as the buffer",
         {"\x1b[" + std::string(300, '1')},
         L"\x1b[" + std::wstring(300, L'1')},
    };
    for (const auto& [what, reads, keys] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(keysOf(reads), keys);
    }
}

TEST_F(TypeAheadTest, EndsASearchWithAnEscapeBeforeAKeyThatComesAsASequenceOrWithAlt) {
    const KeysCase cases[] = {
        {"Left", {"\x1b[D"}, L"\x1b\x1b[D"},
        {"Home", {"\x1bOH"}, L"\x1b\x1bOH"},
        {"Alt-B",
         {"\x1b"
          "b"},
         L"\x1b\x1b"
         L"b"},
        {"Alt and a character of two bytes", {"\x1b\xc3\xa9"}, L"\x1b\x1b\xe9"},
        {"Escape alone", {"\x1b"}, L"\x1b"},
        {"an unknown sequence", {"\x1b[5~"}, L""},
        {"keys", {"12"}, L"12"},
    };
    for (const auto& [what, reads, keys] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(keysOf(reads, true), keys);
    }
}

TEST_F(TypeAheadTest, WaitsAWhileForTheRestOfASequenceOrACharacter) {
    TypeAhead ahead;
    wchar_t key = 0;
    receive(ahead, "\x1b[1;5");
    EXPECT_EQ(takeKey(ahead, false, key), Take::waitAWhile);
    receive(ahead, "D\xc3");
    std::wstring keys;
    while (takeKey(ahead, false, key) == Take::key) {
        keys += key;
    }
    EXPECT_EQ(keys, L"\x1b[1;5D");
    EXPECT_EQ(takeKey(ahead, false, key), Take::waitAWhile);
    // Nothing more is there: no more is taken until something comes.
    receive(ahead, "");
    EXPECT_EQ(takeKey(ahead, false, key), Take::waitAWhile);
    receive(ahead, "\xa9");
    EXPECT_EQ(takeKey(ahead, false, key), Take::key);
    EXPECT_EQ(key, L'\xe9');
    EXPECT_EQ(takeKey(ahead, false, key), Take::wait);
}

TEST_F(TypeAheadTest, WaitsForTheRestOfALongSequenceWhileThereIsRoomForIt) {
    // A key, then the start of a sequence up to a byte short of the buffer's
    // end: once the key is taken, there is room for the rest to come, and
    // the whole sequence, unknown, is dropped.
    TypeAhead ahead;
    wchar_t key = 0;
    receive(ahead, "7\x1b[" + std::string(ahead.bytes.size() - 4, '1'));
    ASSERT_EQ(takeKey(ahead, false, key), Take::key);
    EXPECT_EQ(key, L'7');
    EXPECT_EQ(takeKey(ahead, false, key), Take::waitAWhile);
    receive(ahead, "~");
    EXPECT_EQ(takeKey(ahead, false, key), Take::wait);
}

TEST_F(TypeAheadTest, LooksAtNothingPastWhatHasCome) {
    // What the buffer held before, keys long taken, lies past the end of
    // the start of a sequence: that start waits for its own rest.
    TypeAhead ahead;
    wchar_t key = 0;
    receive(ahead, "1;;;;;;;;;;;;D");
    while (takeKey(ahead, false, key) == Take::key) {
    }
    receive(ahead, "\x1b[1");
    EXPECT_EQ(takeKey(ahead, false, key), Take::waitAWhile);
    receive(ahead, ";5D");
    std::wstring keys;
    while (takeKey(ahead, false, key) == Take::key) {
        keys += key;
    }
    EXPECT_EQ(keys, L"\x1b[1;5D");
}

TEST_F(TypeAheadTest, DropsTheAnswerToWhereTheCursorIsLikeAnyUnknownSequence) {
    const KeysCase cases[] = {
        {"an answer", {"\x1b[24;80R"}, L""},
        {"an answer between keys", {"1\x1b[3;7R2"}, L"12"},
        {"an answer in three reads", {"\x1b[2", "4;", "80R3"}, L"3"},
        {"keys after an answer like one", {"\x1b[1;1R\x1b[1;1R"}, L""},
        {"what is no answer", {"\x1b[D"}, L"\x1b[D"},
    };
    for (const auto& [what, reads, keys] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(keysOf(reads), keys);
    }
}

TEST_F(TypeAheadTest, FindsTheAnswerAmongKeysTypedMeanwhile) {
    TypeAhead ahead;
    receive(ahead, "12\x1b[5;3");
    EXPECT_EQ(takeCursorColumn(ahead), -1);
    receive(ahead, "9R3");
    EXPECT_EQ(takeCursorColumn(ahead), 38);
    std::wstring keys;
    wchar_t key = 0;
    while (takeKey(ahead, false, key) == Take::key) {
        keys += key;
    }
    EXPECT_EQ(keys, L"123");
}

TEST(ShowsSearch, IsANewlineThenBckOrFwdThenAColonOrAQuestionMark) {
    const struct {
        std::wstring line;
        bool search;
    } cases[] = {
        {L"12\nbck:1", true},   {L"\nbck:", true},     {L"12\nbck?77", true},
        {L"12\nfwd:", true},    {L"1\n2\nbck:", true}, {L"12", false},
        {L"12\nbck", false},    {L"12\nbcx:", false},  {L"12\nfwc:", false},
        {L"12\nbck!", false},   {L"bck:1", false},     {L"12\nbck:1\n", false},
        {L"\nbck:1\nx", false},
    };
    for (const auto& [line, search] : cases) {
        SCOPED_TRACE(testing::PrintToString(line.size()));
        EXPECT_EQ(showsSearch(line), search);
    }
}

TEST(CursorReport, IsEscapeBracketRowSemicolonColumnR) {
    const struct {
        std::string bytes;
        Report report;
        std::size_t length;
        int column;
    } cases[] = {
        {"\x1b[24;80R", Report::whole, 8, 79}, {"\x1b[1;1Rx", Report::whole, 6, 0},
        {"\x1b[24;80", Report::partial, 0, 0}, {"\x1b[", Report::partial, 0, 0},
        {"\x1b", Report::partial, 0, 0},       {"\x1b[24R", Report::none, 0, 0},
        {"\x1b[;5R", Report::none, 0, 0},      {"\x1b[2;R", Report::none, 0, 0},
        {"\x1bO1;1R", Report::none, 0, 0},     {"x", Report::none, 0, 0},
    };
    for (const auto& [bytes, report, length, column] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        std::size_t foundLength = 0;
        int foundColumn = 0;
        EXPECT_EQ(cursorReport(bytes, foundLength, foundColumn), report);
        if (report == Report::whole) {
            EXPECT_EQ(foundLength, length);
            EXPECT_EQ(foundColumn, column);
        }
    }
}

TEST(SequenceShape, IsIntroducerParametersIntermediatesAndAFinalByte) {
    const struct {
        std::string bytes;
        SequenceShape shape;
        std::size_t length;
    } cases[] = {
        {"\x1b[A", SequenceShape::whole, 3},
        {"\x1b[1;5Dx", SequenceShape::whole, 6},
        {"\x1b[15~", SequenceShape::whole, 5},
        {"\x1bOP", SequenceShape::whole, 3},
        {"\x1b[[A", SequenceShape::whole, 4},
        {"\x1b[ q", SequenceShape::whole, 4},
        // The ends of the ranges of parameter, intermediate and final bytes.
        {"\x1b[?25h", SequenceShape::whole, 6},
        {"\x1b[0/~", SequenceShape::whole, 5},
        {"\x1b[2@", SequenceShape::whole, 4},
        {"\x1b[1~", SequenceShape::whole, 4},
        {"\x1b\x1b[C", SequenceShape::whole, 4},
        {"\x1b", SequenceShape::incomplete, 0},
        {"\x1b[", SequenceShape::incomplete, 0},
        {"\x1b[1;5", SequenceShape::incomplete, 0},
        {"\x1bO", SequenceShape::incomplete, 0},
        {"\x1b[[", SequenceShape::incomplete, 0},
        {"\x1b\x1b", SequenceShape::incomplete, 0},
        {"\x1b"
         "b",
         SequenceShape::none, 0},
        {"\x1b\x7f", SequenceShape::none, 0},
        {"\x1b[1\r", SequenceShape::none, 0},
        {"\x1b[\x7f", SequenceShape::none, 0},
        {"\x1b\x1b"
         "b",
         SequenceShape::none, 0},
    };
    for (const auto& [bytes, shape, length] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        std::size_t found = 0;
        EXPECT_EQ(sequenceShape(bytes, found), shape);
        if (shape == SequenceShape::whole) {
            EXPECT_EQ(found, length);
        }
    }
}

TEST(SequenceShape, LooksAtNoByteAfterThoseItIsGiven) {
    // The keys that have come are a view into a larger buffer: what follows
    // them there has not come yet, and a sequence cut short is incomplete.
    const std::string buffer = "\x1b[[ A";
    for (const std::size_t cut : {2U, 3U, 4U}) {
        SCOPED_TRACE(cut);
        std::size_t length = 0;
        EXPECT_EQ(sequenceShape(std::string_view(buffer).substr(0, cut), length),
                  SequenceShape::incomplete);
    }
}

TEST(KeyTable, HoldsEachEscapeSequenceWhole) {
    // A key of the table that is an escape sequence is one whole, as the
    // type-ahead takes it apart; a key with Alt is an Escape and a key.
    for (const KeyBinding& binding : keyBindings) {
        const std::string_view keys = binding.keys;
        if (keys.size() > 2 && keys.front() == '\x1b') {
            SCOPED_TRACE(testing::PrintToString(std::string(keys)));
            std::size_t length = 0;
            EXPECT_EQ(sequenceShape(keys, length), SequenceShape::whole);
            EXPECT_EQ(length, keys.size());
        }
    }
    EXPECT_FALSE(isBoundSequence("\x1b[2~"));
    EXPECT_FALSE(isBoundSequence("\x1b[D\x1b"));
    EXPECT_FALSE(isBoundSequence("\x1b["));
}

} // namespace
