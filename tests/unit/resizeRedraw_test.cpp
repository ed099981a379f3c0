#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "terminal/screen/lineDrawing.h"
#include "terminal/screen/resizeRedraw.h"
#include "terminalScreen.h"
#include "terminalTests.h"

namespace {

using ResizeRedrawTest = Utf8Locale;

// The drawing of `line` `columns` wide with the cursor before character
// `cursor`, as drawLine leaves it.
Drawing drawn(const std::wstring& line, std::size_t cursor, int columns) {
    Drawing drawing;
    std::string out;
    drawLine(line, cursor, {24, columns}, TerminalScreen::capabilities(), drawing, out);
    return drawing;
}

TEST_F(ResizeRedrawTest, GuessesWhereEachWayOfChangingWidthLeavesTheCursor) {
    const std::wstring long104(104, L'1');
    const struct {
        const char* what;
        Drawing drawing;
        int columns;
        Place kept;
        Place wrapped;
    } cases[] = {
        {"on the first row, narrower", drawn(long104, 50, 80), 20, {0, 50}, {2, 10}},
        {"on a later row, wider", drawn(long104, 50, 20), 80, {2, 10}, {0, 50}},
        {"at the end, narrower", drawn(long104, 104, 80), 45, {1, 24}, {2, 14}},
        {"at the end of a full row", drawn(std::wstring(40, L'1'), 40, 20), 10, {2, 0}, {4, 0}},
        {"short", drawn(L"12", 2, 80), 40, {0, 2}, {0, 2}},
        {"empty", Drawing{}, 40, {0, 0}, {0, 0}},
        // A search of the history is a line of its own under the line.
        {"under a line of its own",
         drawn(std::wstring(30, L'1') + L"\nbck:1", 36, 20),
         10,
         {2, 5},
         {3, 5}},
        // Too tall for the screen, the line is on one row: its last three
        // characters and the cursor after them, a column left blank.
        {"on one row, sideways", drawn(std::wstring(130, L'1'), 130, 5), 2, {0, 3}, {1, 1}},
    };
    for (const auto& [what, drawing, columns, kept, wrapped] : cases) {
        SCOPED_TRACE(what);
        const ResizeGuesses guesses = guessesAfterResize(drawing, columns);
        EXPECT_EQ(guesses.keptRows, kept);
        EXPECT_EQ(guesses.wrappedAgain, wrapped);
        EXPECT_EQ(needsAnswer(guesses), kept.row != wrapped.row);
    }
}

TEST(ResizeRedraw, TellsTheWayFromTheColumnTheTerminalAnswers) {
    const ResizeGuesses past{{0, 50}, {2, 10}};
    const ResizeGuesses same{{1, 10}, {2, 10}};
    const struct {
        ResizeGuesses guesses;
        int answer;
        Reflow known;
        Reflow reflow;
    } cases[] = {
        {past, 50, Reflow::unknown, Reflow::keepsRows},
        // Moved into the last column of a screen 20 wide.
        {past, 19, Reflow::unknown, Reflow::keepsRows},
        {past, 10, Reflow::unknown, Reflow::wrapsAgain},
        {past, 7, Reflow::unknown, Reflow::unknown},
        {past, -1, Reflow::unknown, Reflow::unknown},
        {past, -1, Reflow::wrapsAgain, Reflow::wrapsAgain},
        {past, 50, Reflow::wrapsAgain, Reflow::keepsRows},
        // Both ways put the cursor in that column: the answer tells nothing.
        {same, 10, Reflow::unknown, Reflow::unknown},
        {same, 10, Reflow::keepsRows, Reflow::keepsRows},
    };
    for (const auto& [guesses, answer, known, reflow] : cases) {
        SCOPED_TRACE(answer);
        EXPECT_EQ(reflowFrom(guesses, 20, answer, known), reflow);
    }
}

TEST(ResizeRedraw, DrawsAgainFromTheRowTheWayPutsTheLineOn) {
    const ResizeGuesses past{{0, 50}, {2, 10}};
    const ResizeGuesses later{{3, 10}, {1, 50}};
    const ResizeGuesses sameRow{{1, 10}, {1, 30}};
    const struct {
        const char* what;
        ResizeGuesses guesses;
        Reflow reflow;
        int columns;
        int rowsUp;
        bool withPrompt;
    } cases[] = {
        {"rows kept", past, Reflow::keepsRows, 20, 0, false},
        {"wrapped again", past, Reflow::wrapsAgain, 20, 2, false},
        {"the same row either way", sameRow, Reflow::unknown, 40, 1, false},
        // Above where either way puts the prompt line, which is 39 columns
        // wide: on two rows at 20 columns when wrapped again, one kept.
        {"unknown, narrower", past, Reflow::unknown, 20, 4, true},
        {"unknown, wider", later, Reflow::unknown, 80, 4, true},
        {"unknown, as narrow as the prompt line", past, Reflow::unknown, 39, 3, true},
        {"unknown, narrower than the prompt line by one", past, Reflow::unknown, 38, 4, true},
    };
    for (const auto& [what, guesses, reflow, columns, rowsUp, withPrompt] : cases) {
        SCOPED_TRACE(what);
        const Restart restart = restartAfterResize(guesses, reflow, columns, 39);
        EXPECT_EQ(restart.rowsUp, rowsUp);
        EXPECT_EQ(restart.withPrompt, withPrompt);
    }
}

} // namespace

namespace {

// Cells as (row, column, bytes) triples, to compare.
std::vector<std::tuple<int, int, std::string>> cellsOf(const LineLayout& layout) {
    std::vector<std::tuple<int, int, std::string>> cells;
    for (const Cell& cell : layout.cells) {
        cells.emplace_back(cell.place.row, cell.place.column, std::string(bytesOf(layout, cell)));
    }
    return cells;
}

TEST_F(ResizeRedrawTest, KnowsWhatATerminalThatWrapsAgainShows) {
    const struct {
        const char* what;
        std::wstring line;
        std::size_t cursor;
        int before;
        int after;
    } cases[] = {
        {"narrower", std::wstring(104, L'1'), 50, 80, 20},
        {"wider", std::wstring(104, L'1'), 50, 20, 80},
        {"the cursor at the end", std::wstring(40, L'1'), 40, 20, 7},
        {"short", L"12+3", 1, 80, 3},
        // A newline ends a row that a line did not fill, an empty line's too.
        {"a line of one character", L"1\n23", 3, 10, 3},
        {"an empty line", L"1\n\n2", 3, 10, 3},
        {"the cursor at the end of the first line", L"12\n34", 2, 10, 3},
        {"the cursor inside the second line", L"12\n345", 4, 10, 3},
    };
    for (const auto& [what, line, cursor, before, after] : cases) {
        SCOPED_TRACE(what);
        const Drawing shown =
            shownAfterResize(drawn(line, cursor, before), after, Reflow::wrapsAgain);
        LineLayout again;
        layOut(line, after, again);
        EXPECT_EQ(cellsOf(shown.shown), cellsOf(again));
        EXPECT_EQ(shown.cursor, placeOf(again, cursor));
        EXPECT_EQ(shown.shown.end, again.end);
    }
}

TEST_F(ResizeRedrawTest, KnowsWhereAWrappedAgainTerminalPutsWhatTheLineDoesNotLayOutSo) {
    // The space that ended a row where 漢 did not fit is a character to the
    // terminal; a newline ends a line.
    const std::string wide = "\xe6\xbc\xa2";
    const Drawing shown =
        shownAfterResize(drawn(L"1\x6f22\x6f22\x6f22", 4, 6), 4, Reflow::wrapsAgain);
    const std::vector<std::tuple<int, int, std::string>> cells = {
        {0, 0, "1"}, {0, 1, wide}, {1, 0, wide}, {1, 2, " "}, {2, 0, wide}};
    EXPECT_EQ(cellsOf(shown.shown), cells);
    EXPECT_EQ(shown.cursor, (Place{2, 2}));

    const Drawing search = shownAfterResize(drawn(L"12345\nbck:1", 2, 10), 3, Reflow::wrapsAgain);
    const std::vector<std::tuple<int, int, std::string>> rows = {
        {0, 0, "1"}, {0, 1, "2"}, {0, 2, "3"}, {1, 0, "4"}, {1, 1, "5"},
        {2, 0, "b"}, {2, 1, "c"}, {2, 2, "k"}, {3, 0, ":"}, {3, 1, "1"}};
    EXPECT_EQ(cellsOf(search.shown), rows);
    EXPECT_EQ(search.cursor, (Place{0, 2}));

    // 漢 does not fit after 1 on two columns and begins the next row; on one
    // column it fits nowhere and stays at the start of its row.
    const Drawing twoColumns = shownAfterResize(drawn(L"1\x6f22", 2, 10), 2, Reflow::wrapsAgain);
    const std::vector<std::tuple<int, int, std::string>> moved = {{0, 0, "1"}, {1, 0, wide}};
    EXPECT_EQ(cellsOf(twoColumns.shown), moved);
    EXPECT_EQ(twoColumns.cursor, (Place{2, 0}));
    const Drawing oneColumn = shownAfterResize(drawn(L"\x6f22", 1, 10), 1, Reflow::wrapsAgain);
    const std::vector<std::tuple<int, int, std::string>> kept = {{0, 0, wide}};
    EXPECT_EQ(cellsOf(oneColumn.shown), kept);
    EXPECT_EQ(oneColumn.cursor, (Place{1, 0}));
}

TEST_F(ResizeRedrawTest, KnowsWhatATerminalThatKeepsItsRowsShows) {
    const Drawing shown =
        shownAfterResize(drawn(std::wstring(14, L'1'), 12, 10), 6, Reflow::keepsRows);
    const std::vector<std::tuple<int, int, std::string>> cells = {
        {0, 0, "1"}, {0, 1, "1"}, {0, 2, "1"}, {0, 3, "1"}, {0, 4, "1"},
        {0, 5, "1"}, {1, 0, "1"}, {1, 1, "1"}, {1, 2, "1"}, {1, 3, "1"}};
    EXPECT_EQ(cellsOf(shown.shown), cells);
    EXPECT_EQ(shown.cursor, (Place{1, 2}));
    // The cursor past the new width is in its last column.
    EXPECT_EQ(shownAfterResize(drawn(L"1234567", 7, 10), 4, Reflow::keepsRows).cursor,
              (Place{0, 3}));
}

} // namespace
