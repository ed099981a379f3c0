// The history walk as readline's: a recalled line keeps its edits and its
// undo list while the walk goes on, Enter puts the accepted history line
// back as it was and leaves the other edited lines edited; the first and last
// lines; Ctrl-O. Expected lines and cursors are GNU readline 8.2's, python3's
// readline at a pseudo-terminal.

#include <gtest/gtest.h>

#include <string>

#include "editingKeys.h"

namespace {

class HistoryWalkTest : public EditingTest, public testing::WithParamInterface<HistoryRow> {};

TEST_P(HistoryWalkTest, endsWithReadlinesLineAndCursor) {
    expectRow(editor, GetParam());
}

// Up with no line before it: readline 8.2 drops the undo list of the line
// it kept for the walk ('ab Up C-_ keeps "ab"). A recalled line whose every
// edit is undone (C-_, M-r) is the history line as it was again, so that
// Enter adds it to the history no second time.
const HistoryRow walks[] = {
    {{L"1+2", L"3*4"}, L"Up", L"3*4", 3},
    {{L"1+2", L"3*4"}, L"Up Up", L"1+2", 3},
    {{L"1+2", L"3*4"}, L"Up Up Up", L"1+2", 3},
    {{L"1+2", L"3*4"}, L"Up Down", L"", 0},
    {{L"1+2", L"3*4"}, L"Down", L"", 0},
    {{L"1+2", L"3*4"}, L"'5 Up Down", L"5", 1},
    {{L"1+2", L"3*4"}, L"'5 Up '6 Down", L"5", 1},
    {{L"1+2", L"3*4"}, L"Up '5 Up Down", L"3*45", 4},
    {{L"1+2", L"3*4"}, L"Up '5 Up Down C-_", L"3*4", 3},
    {{L"1+2", L"3*4"}, L"Up C-a C-k Up Down C-_", L"3*4", 3},
    {{L"1+2", L"3*4"}, L"Up '5 RET Up", L"3*45", 4},
    {{L"1+2", L"3*4"}, L"Up '5 RET Up Up", L"3*4", 3},
    {{L"1+2", L"3*4"}, L"Up Up '5 Down RET Up Up", L"1+25", 4},
    {{L"1+2", L"3*4"}, L"Up Up '5 Down RET Up Up C-_", L"1+2", 3},
    {{L"1+2", L"3*4"}, L"Up Up '5 Down DEL RET Up Up", L"3*4", 3},
    {{L"1+2", L"3*4", L"5-6"}, L"'7 M-<", L"1+2", 3},
    {{L"1+2", L"3*4", L"5-6"}, L"'7 M-< M->", L"7", 1},
    {{L"1+2", L"3*4", L"5-6"}, L"M->", L"", 0},
    {{L"1+2", L"3*4", L"5-6"}, L"C-p C-p C-n", L"5-6", 3},
    {{L"1+2", L"3*4", L"5-6"}, L"Up C-o", L"", 0},
    {{L"1+2", L"3*4", L"5-6"}, L"Up Up C-o", L"5-6", 3},
    {{L"1+2", L"3*4", L"5-6"}, L"Up Up '9 C-o", L"5-6", 3},
    {{L"1+2", L"3*4", L"5-6"}, L"'9 C-o", L"", 0},
    {{}, L"'ab C-_ Up C-_", L"", 0},
    {{}, L"'ab Up C-_", L"ab", 2},
    {{L"1"}, L"'ab Up Up C-_", L"1", 1},
    {{L"1+2", L"1+2"}, L"Up 'x Up", L"1+2x", 4},
    {{L"1+2", L"", L"3*4"}, L"Up Up", L"1+2", 3},
    {{L"1+2", L"3*4"}, L"'1 C-b Up", L"3*4", 3},
    {{L"1+2", L"3*4"}, L"'9 C-w Up Up C-o C-w C-y", L"3*4", 3},
    {{L"1+2", L"3*4", L"5-6"}, L"Up Up C-a C-k '5-6 C-o", L"5-6", 3},
    {{L"1+2", L"3*4"}, L"Up C-x C-x", L"3*4", 0},
    {{L"1", L"5"}, L"Up '2 Up Down C-_ RET Up Up", L"1", 1},
    {{L"1", L"5"}, L"Up '2 Up Down M-r RET Up Up", L"1", 1},
};

INSTANTIATE_TEST_SUITE_P(Walks, HistoryWalkTest, testing::ValuesIn(walks), historyRowName);

using HistoryTest = EditingTest;

TEST_F(HistoryTest, walkPastEitherEndRings) {
    enterLines({L"1+2"});
    EXPECT_TRUE(rings(type(L"Down")));
    EXPECT_EQ(type(L"Up"), Step::done);
    EXPECT_TRUE(rings(type(L"Up")));
    EXPECT_TRUE(rings(type(L"M-<")));
    EXPECT_EQ(type(L"M->"), Step::done);
    EXPECT_TRUE(rings(type(L"M->")));
}

TEST_F(HistoryTest, keepsNoEmptyLineAndNoLineEqualToTheNewest) {
    remember(editor, L"1");
    remember(editor, L"");
    remember(editor, L"1");
    remember(editor, L"2");
    remember(editor, L"1");
    beginLine(editor);
    type(L"Up Up Up Up");
    EXPECT_EQ(line(), L"1");
    type(L"Down Down");
    EXPECT_EQ(line(), L"1");
    type(L"Down");
    EXPECT_EQ(line(), L"");
}

// The history keeps the newest 1000 lines.
constexpr std::size_t kept = 1000;

TEST_F(HistoryTest, keepsTheNewestLinesOfTheBound) {
    for (std::size_t number = 0; number < kept + 5; ++number) {
        remember(editor, std::to_wstring(number));
    }
    beginLine(editor);
    type(L"M-<");
    EXPECT_EQ(line(), L"5");
    type(L"M->");
    type(L"Up");
    EXPECT_EQ(line(), std::to_wstring(kept + 4));
}

TEST_F(HistoryTest, ctrlORecallsTheLineAfterEvenWhenTheOldestWent) {
    for (std::size_t number = 0; number < kept; ++number) {
        remember(editor, std::to_wstring(number));
    }
    beginLine(editor);
    type(L"M-< C-o");
    EXPECT_EQ(line(), L"1");
}

// Alt-P and Alt-N (readline's history-search-backward and -forward, not
// bound by readline's defaults): the lines that begin with what is before the
// cursor, the cursor staying; again and again while they follow one another.
TEST_F(HistoryTest, altPRecallsTheLinesThatBeginWithTheTextBeforeTheCursor) {
    enterLines({L"1+2", L"3*4", L"1*5", L"1*5x", L"7"});
    type(L"'1 M-p");
    EXPECT_EQ(line(), L"1*5x");
    EXPECT_EQ(cursor(), 1U);
    type(L"M-p");
    EXPECT_EQ(line(), L"1*5");
    type(L"M-p");
    EXPECT_EQ(line(), L"1+2");
    EXPECT_TRUE(rings(type(L"M-p")));
    EXPECT_EQ(line(), L"1+2");
    type(L"M-n");
    EXPECT_EQ(line(), L"1*5");
    EXPECT_EQ(cursor(), 1U);
    type(L"C-_");
    EXPECT_EQ(line(), L"1+2");
}

TEST_F(HistoryTest, altPWithNothingBeforeTheCursorWalksBack) {
    enterLines({L"1+2", L"3*4"});
    type(L"M-p");
    EXPECT_EQ(line(), L"3*4");
    type(L"C-a M-p");
    EXPECT_EQ(line(), L"1+2");
}

TEST_F(HistoryTest, altPAndAltNGoOneLineAtATime) {
    enterLines({L"1+2", L"1*5", L"1*6", L"3*4"});
    type(L"'1 M-p M-p M-p");
    EXPECT_EQ(line(), L"1+2");
    type(L"M-n");
    EXPECT_EQ(line(), L"1*5");
    type(L"M-n M-n");
    EXPECT_EQ(line(), L"1*6");
    EXPECT_EQ(cursor(), 1U);
}

TEST_F(HistoryTest, altNFromTheNewestLineFindsNothing) {
    enterLines({L"1+2", L"1*6"});
    type(L"'1 M-p");
    EXPECT_TRUE(rings(type(L"M-n")));
    EXPECT_EQ(line(), L"1*6");
}

TEST_F(HistoryTest, altNWithNothingBeforeTheCursorWalksOn) {
    enterLines({L"1+2", L"3*4", L"5-6"});
    type(L"M-p M-p M-n");
    EXPECT_EQ(line(), L"5-6");
}

TEST_F(HistoryTest, altPThatFindsNothingKeepsTheLine) {
    enterLines({L"1+2"});
    type(L"'9 M-p");
    EXPECT_EQ(line(), L"9");
    EXPECT_EQ(cursor(), 1U);
}

} // namespace
