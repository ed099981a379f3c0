#include <gtest/gtest.h>

#include <string>

#include "terminal/lineDrawing.h"
#include "terminal/resizeRedraw.h"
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
        {"under a line of its own", drawn(std::wstring(30, L'1') + L"\nbck:1", 36, 20), 10,
         {2, 5}, {3, 5}},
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
