/*
 * Checks how a terminal's cursor position report is recognised and cut out of the bytes typed
 * ahead. Most tests put bytes into a TypeAhead, call cutCursorReport, which answers the column
 * counted from 0 or -1 when there is no whole report, and then look at the keys or bytes left
 * behind. One table tries cursorReport itself on bytes that are, may become or cannot be a report.
 */
#include <gtest/gtest.h>

#include <string>

#include "keysTests.h"
#include "terminal/keys/cursorReport.h"
#include "terminal/keys/keyDecoder.h"

namespace {

using CursorReportTest = Utf8Locale;

TEST_F(CursorReportTest, FindsTheCursorPositionReportAmongKeysTypedMeanwhile) {
    TypeAhead ahead;
    receive(ahead, "12\x1b[5;3");
    EXPECT_EQ(cutCursorReport(ahead), -1);
    // These bytes complete ESC [ 5 ; 39 R, hence column 38. The 3 and the Left after it must stay,
    // in their order behind 12.
    receive(ahead, "9R3\x1b[D");
    EXPECT_EQ(cutCursorReport(ahead), 38);
    EXPECT_EQ(cutCursorReport(ahead), -1);
    EXPECT_EQ(takeAll(ahead), text(L"123") + Keys{named(KeyName::left)});
}

TEST_F(CursorReportTest, FindsAReportAloneAndOneWhoseStartCameBeforeTheBufferMoved) {
    TypeAhead ahead;
    receive(ahead, "\x1b[24;80R");
    EXPECT_EQ(cutCursorReport(ahead), 79);
    receive(ahead, "123456\x1b[5");
    // Taking the keys leaves ESC [ 5 waiting, which the next bytes turn into a report.
    EXPECT_EQ(takeAll(ahead), text(L"123456"));
    EXPECT_EQ(cutCursorReport(ahead), -1);
    // Room asked for: the bytes kept move to the front.
    receive(ahead, ";9R");
    EXPECT_EQ(cutCursorReport(ahead), 8);
}

TEST_F(CursorReportTest, TakesTheFirstWholeReportOnlyAndFindsOneThatComesLater) {
    TypeAhead ahead;
    receive(ahead, "1\x1b[2;\x1b[3;4R\x1b[5;6R");
    // ESC [ 2 ; is broken off by the next ESC, so the search must go on past it to ESC [ 3 ; 4 R.
    EXPECT_EQ(cutCursorReport(ahead), 3);
    EXPECT_EQ(cutCursorReport(ahead), 5);
    EXPECT_EQ(cutCursorReport(ahead), -1);
    receive(ahead, "\x1b[7;8R");
    EXPECT_EQ(cutCursorReport(ahead), 7);
    // What is left: 1, then ESC [ 2 ; broken by nothing more: it waits.
    EXPECT_EQ(takeAll(ahead), text(L"1"));
    EXPECT_EQ(ahead.pending(), "\x1b[2;");
}

TEST_F(CursorReportTest, FindsTheReportThatTakingOneOutLeaves) {
    TypeAhead ahead;
    receive(ahead, "\x1b[1;\x1b[2;3R2R");
    // The inner ESC [ 2 ; 3 R goes first; what stood around it closes up to ESC [ 1 ; 2 R, the
    // second report.
    EXPECT_EQ(cutCursorReport(ahead), 2);
    EXPECT_EQ(cutCursorReport(ahead), 1);
    EXPECT_EQ(ahead.pending(), "");
}

TEST_F(CursorReportTest, TakesAReportOutFromAKeyThatWaitsAndTheKeyGoesOn) {
    // An Escape typed, then what may be Alt-Ctrl-Left: the report that
    // comes after ESC ESC [ 1 ; 5 takes its ESC [ 1 ; 5 R, and the Escape
    // left begins Up.
    TypeAhead ahead;
    receive(ahead, "1\x1b\x1b[1;5");
    // Keys are taken before the report is complete, so the decoder has already met the waiting
    // bytes when the cut changes them.
    EXPECT_EQ(takeAll(ahead), text(L"1"));
    receive(ahead, "R[A");
    EXPECT_EQ(cutCursorReport(ahead), 4);
    EXPECT_EQ(takeAll(ahead), Keys{named(KeyName::up)});
}

// Rows and columns are given from 0, so 24;80 is row 23, column 79; a 0 sent by the terminal stays
// 0 and does not become -1. Both numbers must have digits.
TEST(CursorReport, IsEscapeBracketRowSemicolonColumnR) {
    const struct {
        std::string bytes;
        Report report;
        std::size_t length;
        int column;
        int row;
    } cases[] = {
        {"\x1b[24;80R", Report::whole, 8, 79, 23}, {"\x1b[1;1Rx", Report::whole, 6, 0, 0},
        {"\x1b[0;00R", Report::whole, 7, 0, 0},    {"\x1b[3;10R", Report::whole, 7, 9, 2},
        {"\x1b[24;80", Report::partial, 0, 0, 0},  {"\x1b[", Report::partial, 0, 0, 0},
        {"\x1b", Report::partial, 0, 0, 0},        {"\x1b[24R", Report::none, 0, 0, 0},
        {"\x1b[;5R", Report::none, 0, 0, 0},       {"\x1b[2;R", Report::none, 0, 0, 0},
        {"\x1bO1;1R", Report::none, 0, 0, 0},      {"x", Report::none, 0, 0, 0},
    };
    for (const auto& [bytes, report, length, column, row] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        std::size_t foundLength = 0;
        int foundColumn = 0;
        EXPECT_EQ(cursorReport(bytes, foundLength, foundColumn), report);
        // Length and position mean something only for a whole report.
        if (report == Report::whole) {
            EXPECT_EQ(foundLength, length);
            EXPECT_EQ(foundColumn, column);
        }
        int foundRow = 0;
        EXPECT_EQ(cursorReport(bytes, foundLength, foundRow, foundColumn), report);
        if (report == Report::whole) {
            EXPECT_EQ(foundRow, row);
            EXPECT_EQ(foundColumn, column);
        }
    }
}

TEST_F(CursorReportTest, GivesTheRowOfTheReportCutOut) {
    TypeAhead ahead;
    receive(ahead, "1\x1b[6;2R2");
    // Starts at a value that no report gives, so that a row left unset shows.
    int row = -1;
    EXPECT_EQ(cutCursorReport(ahead, row), 1);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(takeAll(ahead), text(L"12"));
}

} // namespace
