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
        // After its last character the cursor is on the blank written to
        // take it to the next row, a cell to the terminal.
        {"at the end of a full row", drawn(std::wstring(40, L'1'), 40, 20), 10, {2, 0}, {4, 0}},
        // The last character now fills its row: the pending wrap after it.
        {"at the end, the last character filling the new row",
         drawn(std::wstring(60, L'1'), 60, 40),
         20,
         {1, 20},
         {2, 20}},
        {"likewise wider", drawn(std::wstring(80, L'1'), 80, 30), 40, {2, 20}, {1, 40}},
        {"short", drawn(L"12", 2, 80), 40, {0, 2}, {0, 2}},
        {"empty", Drawing{}, 40, {0, 0}, {0, 0}},
        // A search of the history is a line of its own under the line.
        {"under a line of its own",
         drawn(std::wstring(30, L'1') + L"\nbck:1", 36, 20),
         10,
         {2, 5},
         {3, 5}},
        // On a line of its own after a newline, empty.
        {"on an empty line", drawn(L"1\n\n2", 2, 10), 3, {1, 0}, {1, 0}},
        {"after a newline at the end", drawn(L"12\n", 3, 10), 3, {1, 0}, {1, 0}},
        // Too tall for the screen, the line is on one row: its last three
        // characters and the cursor after them, a column left blank.
        {"on one row, sideways", drawn(std::wstring(130, L'1'), 130, 5), 2, {0, 3}, {1, 1}},
    };
    // A line that fills its row, the cursor taken from the pending wrap to
    // the next row's start by a line feed, not by autowrap: the next row is
    // a line of its own to a terminal that lays its lines out again.
    Drawing apart = drawn(std::wstring(10, L'1'), 5, 10);
    apart.cursor = apart.shown.end;
    const ResizeGuesses byLineFeed = guessesAfterResize(apart, 20);
    EXPECT_EQ(byLineFeed.wrappedAgain, (Place{1, 0}));
    for (const auto& [what, drawing, columns, kept, wrapped] : cases) {
        SCOPED_TRACE(what);
        const ResizeGuesses guesses = guessesAfterResize(drawing, columns);
        EXPECT_EQ(guesses.keptRows, kept);
        EXPECT_EQ(guesses.wrappedAgain, wrapped);
        EXPECT_EQ(needsAnswer(guesses, TerminalScreen::capabilities()), kept.row != wrapped.row);
    }
}

TEST(ResizeRedraw, TellsTheWayFromTheColumnTheTerminalAnswers) {
    const ResizeGuesses past{{0, 50}, {2, 10}};
    const ResizeGuesses same{{1, 10}, {2, 10}};
    // The line's last character fills the last row at the new width.
    const ResizeGuesses filled{{1, 20}, {2, 20}};
    const ResizeGuesses filledPast{{0, 30}, {1, 20}};
    const ResizeGuesses wider{{3, 0}, {1, 20}};
    const struct {
        const char* what;
        ResizeGuesses guesses;
        int answer;
        Reflow known;
        Reflow reflow;
        int columns = 20;
    } cases[] = {
        {"left where it was", past, 50, Reflow::unknown, Reflow::keepsRows},
        {"moved into the last column", past, 19, Reflow::unknown, Reflow::keepsRows},
        {"in the pending wrap of the last column", past, 20, Reflow::unknown, Reflow::keepsRows},
        {"wrapped again", past, 10, Reflow::unknown, Reflow::wrapsAgain},
        {"no answer", past, -1, Reflow::unknown, Reflow::unknown},
        {"no answer, known", past, -1, Reflow::wrapsAgain, Reflow::wrapsAgain},
        // What an earlier answer told gives way to what this one tells...
        {"against what was known", past, 50, Reflow::wrapsAgain, Reflow::keepsRows},
        {"against what was known, wrapped", past, 10, Reflow::keepsRows, Reflow::wrapsAgain},
        // ... and is dropped where this one contradicts it.
        {"neither way", past, 7, Reflow::unknown, Reflow::unknown},
        {"neither way, known", past, 7, Reflow::wrapsAgain, Reflow::unknown},
        // Both ways put the cursor in that column: the answer tells nothing.
        {"the same column", same, 10, Reflow::unknown, Reflow::unknown},
        {"the same column, known", same, 10, Reflow::keepsRows, Reflow::keepsRows},
        // tmux answers the column one past the last for its pending wrap;
        // xterm moves a cursor past the new width into the last column.
        {"the pending wrap", filled, 20, Reflow::unknown, Reflow::wrapsAgain},
        {"the pending wrap, known", filled, 20, Reflow::keepsRows, Reflow::wrapsAgain},
        {"the last column", filled, 19, Reflow::wrapsAgain, Reflow::keepsRows},
        {"the pending wrap, or past the new width", filledPast, 20, Reflow::unknown,
         Reflow::wrapsAgain},
        {"left past the new width", filledPast, 30, Reflow::wrapsAgain, Reflow::keepsRows},
        {"on the blank after the line", wider, 20, Reflow::keepsRows, Reflow::wrapsAgain, 40},
        {"on the row after the line", wider, 0, Reflow::wrapsAgain, Reflow::keepsRows, 40},
    };
    for (const auto& [what, guesses, answer, known, reflow, columns] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(reflowFrom(guesses, columns, answer, known), reflow);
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
        // The cursor in the pending wrap is on the row it ends.
        {"wrapped again, in the pending wrap",
         {{1, 20}, {2, 20}},
         Reflow::wrapsAgain,
         20,
         2,
         false},
        {"unknown, in the pending wrap", {{1, 20}, {2, 20}}, Reflow::unknown, 20, 4, true},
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

    // 漢 does not fit after 1 on two columns and begins the next row, which
    // it fills: the cursor after it is in that row's pending wrap. On one
    // column it fits nowhere and stays at the start of its row.
    const Drawing twoColumns = shownAfterResize(drawn(L"1\x6f22", 2, 10), 2, Reflow::wrapsAgain);
    const std::vector<std::tuple<int, int, std::string>> moved = {{0, 0, "1"}, {1, 0, wide}};
    EXPECT_EQ(cellsOf(twoColumns.shown), moved);
    EXPECT_EQ(twoColumns.cursor, (Place{1, 2}));
    const Drawing oneColumn = shownAfterResize(drawn(L"\x6f22", 1, 10), 1, Reflow::wrapsAgain);
    const std::vector<std::tuple<int, int, std::string>> kept = {{0, 0, wide}};
    EXPECT_EQ(cellsOf(oneColumn.shown), kept);
    EXPECT_EQ(oneColumn.cursor, (Place{0, 1}));
}

TEST_F(ResizeRedrawTest, KnowsWhatATerminalThatKeepsItsRowsShows) {
    const Drawing shown =
        shownAfterResize(drawn(std::wstring(14, L'1'), 12, 10), 6, Reflow::keepsRows);
    const std::vector<std::tuple<int, int, std::string>> cells = {
        {0, 0, "1"}, {0, 1, "1"}, {0, 2, "1"}, {0, 3, "1"}, {0, 4, "1"},
        {0, 5, "1"}, {1, 0, "1"}, {1, 1, "1"}, {1, 2, "1"}, {1, 3, "1"}};
    EXPECT_EQ(cellsOf(shown.shown), cells);
    EXPECT_EQ(shown.cursor, (Place{1, 2}));
    // The cursor past the new width is at the end of its row, in its last
    // column or past it; the end of the line there is the next row's start.
    const Drawing cut = shownAfterResize(drawn(L"1234567", 7, 10), 4, Reflow::keepsRows);
    EXPECT_EQ(cut.cursor, (Place{0, 4}));
    EXPECT_EQ(cut.shown.end, (Place{1, 0}));
}

} // namespace

namespace {

const std::string promptText = "Give me an infix arithmetic expression:";

// `text` cut into rows `columns` wide, without trailing blanks.
std::vector<std::string> cutInto(const std::string& text, int columns) {
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(columns)) {
        std::string row = text.substr(at, static_cast<std::size_t>(columns));
        rows.push_back(row.erase(row.find_last_not_of(' ') + 1));
    }
    return rows;
}

// A line being edited under the prompt line on a screen `rows` high.
struct UnderPrompt {
    UnderPrompt(TerminalScreen::Resizing resizing, int rows, int width)
        : screen(rows, width, resizing), height(rows), columns(width) {
        send(promptText + "\r\n");
    }

    void send(const std::string& out) {
        std::string problem;
        EXPECT_TRUE(screen.write(out, problem)) << problem;
    }

    void draw(const std::wstring& text, std::size_t at) {
        line = text;
        cursor = at;
        std::string out;
        drawLine(line, cursor, {height, columns}, TerminalScreen::capabilities(), drawing, out);
        send(out);
    }

    TerminalScreen screen;
    int height;
    int columns;
    std::wstring line;
    std::size_t cursor = 0;
    Drawing drawing;
};

// A line being edited under the prompt line at a terminal whose width
// changes, taken through each change as the editor takes it: asked where
// its cursor is where needsAnswer says so, then drawn again.
struct Resized : UnderPrompt {
    Resized(TerminalScreen::Resizing resizing, int width)
        : UnderPrompt(resizing, 40, width), way(resizing), promptColumns(width), narrowest(width) {}

    void resize(int to) {
        columns = to;
        narrowest = std::min(narrowest, to);
        screen.resize(to);
        const TerminalCapabilities can = TerminalScreen::capabilities();
        const ResizeGuesses guesses = guessesAfterResize(drawing, to);
        const int answer = needsAnswer(guesses, can) ? screen.answerColumn() : -1;
        std::string out;
        if (resizeDrawing(drawing, guesses, to, answer, static_cast<int>(promptText.size()), can,
                          reflow, out)) {
            out += promptText + "\r\n";
            promptColumns = narrowest = to;
        }
        drawLine(line, cursor, {40, to}, can, drawing, out);
        send(out);
    }

    // The prompt line as the terminal shows it: laid out again at the width,
    // or kept on the rows it was written on, cut at the narrowest since.
    std::vector<std::string> prompt() const {
        if (way == TerminalScreen::Resizing::wrapsAgain) {
            return cutInto(promptText, columns);
        }
        std::vector<std::string> rows = cutInto(promptText, promptColumns);
        for (std::string& row : rows) {
            row.resize(std::min(row.size(), static_cast<std::size_t>(narrowest)));
            row.erase(row.find_last_not_of(' ') + 1);
        }
        return rows;
    }

    TerminalScreen::Resizing way;
    int promptColumns;
    int narrowest;
    Reflow reflow = Reflow::unknown;
};

TEST_F(ResizeRedrawTest, ShowsThePromptLineOnceAndTheLineUnderItAfterEveryChangeOfWidth) {
    using Way = TerminalScreen::Resizing;
    const std::wstring ones60(60, L'1');
    const std::wstring ones120(120, L'1');
    const std::wstring ones104(104, L'1');
    using Drawn = std::vector<std::pair<std::wstring, std::size_t>>;
    const struct {
        const char* what;
        Way way;
        std::wstring line;
        std::size_t cursor;
        std::vector<int> widths;
        // Drawn before the line, at the first width.
        Drawn before{};
    } cases[] = {
        // The line's length a multiple of the narrower width, the cursor at
        // its end: in the pending wrap after the last column there.
        {"tmux, 60 characters", Way::wrapsAgain, ones60, 60, {40, 20, 40, 20, 40, 80, 20}},
        {"tmux, 120 characters", Way::wrapsAgain, ones120, 120, {80, 40, 80, 40, 80}},
        {"tmux, 80 characters", Way::wrapsAgain, std::wstring(80, L'1'), 80, {30, 40, 30, 40}},
        {"tmux, the cursor inside", Way::wrapsAgain, ones104, 50, {80, 20, 80, 25, 80, 12, 80}},
        // Whichever way the terminal went, the cursor at 20 columns is at a
        // row's start: the answer at 30 tells.
        {"tmux, a row's length", Way::wrapsAgain, std::wstring(40, L'1'), 40, {40, 30, 20, 80, 40}},
        {"tmux, double-width characters",
         Way::wrapsAgain,
         L"1\x6f22\x6f22\x6f22\x6f22",
         5,
         {9, 4, 9, 2, 9}},
        // A line that fills its row, drawn with the cursor elsewhere (no
        // row added below it), then with the cursor at its end.
        {"tmux, one full row, the cursor back at its end",
         Way::wrapsAgain,
         std::wstring(40, L'1'),
         40,
         {40, 80, 30, 40},
         Drawn{{std::wstring(40, L'1'), 5}}},
        // A line cut back to where a row ends.
        {"tmux, a line cut back to a row's end",
         Way::wrapsAgain,
         std::wstring(40, L'1'),
         40,
         {40, 30, 20, 40},
         Drawn{{std::wstring(41, L'1'), 41}}},
        {"tmux, two columns, a line cut back to a row's end",
         Way::wrapsAgain,
         L"12",
         2,
         {2, 3, 2},
         Drawn{{L"123", 3}}},
        {"xterm, 60 characters", Way::keepsRows, ones60, 60, {40, 20, 40, 20}},
        {"xterm, 120 characters", Way::keepsRows, ones120, 120, {80, 40, 80}},
        {"xterm, the cursor inside", Way::keepsRows, ones104, 50, {80, 20, 80, 25, 80}},
        {"xterm, a row's length", Way::keepsRows, std::wstring(45, L'1'), 45, {60, 45, 60}},
    };
    for (const auto& [what, way, line, cursor, widths, before] : cases) {
        SCOPED_TRACE(what);
        Resized resized(way, widths.front());
        for (const auto& [earlier, at] : before) {
            resized.draw(earlier, at);
        }
        resized.draw(line, cursor);
        for (std::size_t step = 1; step < widths.size(); ++step) {
            const int columns = widths[step];
            SCOPED_TRACE(columns);
            resized.resize(columns);
            std::vector<std::string> rows = resized.prompt();
            const int promptRows = static_cast<int>(rows.size());
            for (const std::string& row : rowsLaidOut(line, columns)) {
                rows.push_back(row);
            }
            LineLayout layout;
            layOut(line, columns, layout);
            const Place place = placeOf(layout, cursor);
            ASSERT_EQ(resized.screen.rows(0), rows);
            ASSERT_EQ(resized.screen.cursor(promptRows), place);
        }
    }
}

TEST_F(ResizeRedrawTest, DrawsTheLineAgainOnItsRowWhereTheTerminalCannotGoUp) {
    // The line on one row, never into the last column: where that row is as
    // wide as the screen is now or wider, the line goes on the next row.
    const TerminalCapabilities dumb;
    for (const auto& [columns, shown] : {std::pair<int, std::string>{20, "\r"}, {8, "\r\r\n"}}) {
        SCOPED_TRACE(columns);
        Drawing drawing;
        std::string out;
        drawLine(L"123456789012", 12, {24, 10}, dumb, drawing, out);
        const ResizeGuesses guesses = guessesAfterResize(drawing, columns);
        EXPECT_FALSE(needsAnswer(guesses, dumb));
        out.clear();
        Reflow reflow = Reflow::unknown;
        EXPECT_FALSE(resizeDrawing(drawing, guesses, columns, -1, 39, dumb, reflow, out));
        EXPECT_EQ(out, shown);
    }
}

// A line under the prompt line at a terminal whose width changes, taken
// through each change as the display takes it: asked where its cursor is
// (row and column) where needsCursorPlace says so, then drawn again, the
// prompt line too where resizeDrawing says so.
struct ResizedWithRows : UnderPrompt {
    ResizedWithRows(TerminalScreen::Resizing resizing, int rows, int width)
        : UnderPrompt(resizing, rows, width), prompt{static_cast<int>(promptText.size()),
                                                     rowsOf(static_cast<int>(promptText.size()),
                                                            width),
                                                     width,
                                                     {}} {}

    void resize(int to) {
        const TerminalCapabilities can = TerminalScreen::capabilities();
        const ResizeGuesses guesses = guessesAfterResize(drawing, to);
        const bool asks = needsCursorPlace(drawing, guesses, to, prompt, can);
        columns = to;
        screen.resize(to);
        const Place answer =
            asks ? Place{screen.answerRow(), screen.answerColumn()} : Place{-1, -1};
        std::string out;
        if (resizeDrawing(drawing, guesses, to, answer, can, reflow, prompt, out)) {
            out += promptText + "\r\n";
        }
        drawLine(line, cursor, {height, to}, can, drawing, out);
        send(out);
    }

    PromptShown prompt;
    Reflow reflow = Reflow::unknown;
};

TEST_F(ResizeRedrawTest, ShowsThePromptLineOnTheScreenOnceAfterTmuxPushedItIntoItsHistory) {
    using Way = TerminalScreen::Resizing;
    const struct {
        const char* what;
        Way way;
        std::size_t length;
        std::size_t cursor;
        std::vector<int> widths;
    } cases[] = {
        // tmux keeps the cursor's row, and the rows above it that no longer
        // fit go into its history: the prompt line with them.
        {"tmux, 82 characters, the cursor at 79", Way::wrapsAgain, 82, 79, {80, 20, 80}},
        {"tmux, 201 characters to 20 columns", Way::wrapsAgain, 201, 201, {80, 20}},
        {"tmux, 201 characters to 13 columns", Way::wrapsAgain, 201, 201, {80, 13}},
        {"tmux, 82 characters, narrower and back", Way::wrapsAgain, 82, 82, {40, 20, 13, 80}},
        {"tmux, 91 characters, the cursor at 10", Way::wrapsAgain, 91, 10, {80, 30}},
        // At 45 the prompt line is written again on the screen's top row,
        // which held 45 cells of the line: were that row not cleared whole
        // first, tmux would take the prompt line to be 45 cells long, two
        // rows at 40.
        {"tmux, the prompt line written again over a longer row",
         Way::wrapsAgain,
         120,
         120,
         {81, 45, 40}},
        // xterm cuts the prompt line: written again once the screen is
        // wider than where it was cut.
        {"xterm, 5 characters", Way::keepsRows, 5, 5, {80, 20, 80}},
        {"xterm, 104 characters, the cursor at 50", Way::keepsRows, 104, 50, {80, 25, 80}},
    };
    for (const auto& [what, way, length, cursor, widths] : cases) {
        SCOPED_TRACE(what);
        ResizedWithRows resized(way, 24, widths.front());
        const std::wstring line = (L"12+" + std::wstring(length, L'1')).substr(0, length);
        resized.draw(line, cursor);
        for (std::size_t step = 1; step < widths.size(); ++step) {
            const int columns = widths[step];
            SCOPED_TRACE(columns);
            resized.resize(columns);
            const std::vector<std::string> window = resized.screen.rows(resized.screen.top());
            const std::vector<std::string> laidOut = rowsLaidOut(line, columns);
            // The prompt line wrapped, or where xterm cut it, on one row.
            std::vector<std::string> expected = cutInto(promptText, columns);
            const auto first = std::find(window.begin(), window.end(), expected.front());
            ASSERT_NE(first, window.end());
            if (way == Way::keepsRows && first + 1 != window.end() && first[1] == laidOut[0]) {
                expected.resize(1);
            }
            expected.insert(expected.end(), laidOut.begin(), laidOut.end());
            // Below the first row of the prompt line, which is the screen's
            // top row or has blank rows above it, the prompt line and the
            // line.
            EXPECT_TRUE(std::all_of(window.begin(), first,
                                    [](const std::string& row) { return row.empty(); }));
            EXPECT_EQ(std::vector<std::string>(first, window.end()), expected);
        }
    }
}

TEST(ResizeRedraw, AsksWhereTheCursorIsWhereRowsMayGoIntoTheHistoryOrComeBack) {
    const TerminalCapabilities can = TerminalScreen::capabilities();
    Drawing oneRow;
    std::string out;
    drawLine(L"12+34", 5, {24, 80}, can, oneRow, out);
    const PromptShown prompt{39, 1, 80, {}};
    PromptShown hidden = prompt;
    hidden.hidden = {39};
    const struct {
        const char* what;
        int columns;
        const PromptShown& prompt;
        bool asks;
    } cases[] = {
        {"the same rows either way", 45, prompt, false},
        {"the prompt line on more rows", 20, prompt, true},
        {"an earlier drawing in the history", 45, hidden, true},
    };
    for (const auto& [what, columns, shown, asks] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(
            needsCursorPlace(oneRow, guessesAfterResize(oneRow, columns), columns, shown, can),
            asks);
    }
    EXPECT_FALSE(needsCursorPlace(oneRow, guessesAfterResize(oneRow, 20), 20, prompt,
                                  TerminalCapabilities{}));
    // A change of height alone: where the prompt line and the line no
    // longer fit, or an earlier drawing may come back.
    EXPECT_FALSE(heightNeedsCursorPlace(oneRow, 3, prompt, can));
    // The two rows exactly.
    EXPECT_FALSE(heightNeedsCursorPlace(oneRow, 2, prompt, can));
    EXPECT_TRUE(heightNeedsCursorPlace(oneRow, 1, prompt, can));
    EXPECT_TRUE(heightNeedsCursorPlace(oneRow, 24, hidden, can));
}

TEST(ResizeRedraw, DrawsAgainFromTheTopWhereAChangeOfHeightPushedThePromptLineOffIt) {
    const TerminalCapabilities can = TerminalScreen::capabilities();
    Drawing drawing;
    std::string out;
    // Six rows at 40 columns, the cursor on the last.
    drawLine(std::wstring(201, L'1'), 201, {24, 40}, can, drawing, out);
    PromptShown prompt{39, 1, 40, {}};
    out.clear();
    // Three rows high: the cursor on the top row, the rest above it gone.
    EXPECT_TRUE(resizeHeight(drawing, 40, {0, 1}, can, prompt, out));
    std::string cleared;
    clearFromRowStart(can, 40, cleared);
    EXPECT_EQ(out, "\r" + cleared);
    // The prompt line and five rows of the line, hidden.
    EXPECT_EQ(prompt.hidden, (std::vector<int>{39, 200}));
    // Back at 24 rows they come back: seven rows above the cursor on the
    // row under the prompt line, which the line, on one row, is drawn on.
    Drawing sideways;
    drawLine(std::wstring(201, L'1'), 201, {3, 40}, can, sideways, out);
    out.clear();
    EXPECT_TRUE(resizeHeight(sideways, 40, {7, 1}, can, prompt, out));
    std::string sevenUp = "\r";
    for (int row = 0; row < 7; ++row) {
        sevenUp += "\x1b[A";
    }
    EXPECT_EQ(out, sevenUp + cleared);
    EXPECT_TRUE(prompt.hidden.empty());
    // Where the cursor's row is where it was, nothing to draw again.
    out.clear();
    Drawing kept = sideways;
    EXPECT_FALSE(resizeHeight(kept, 40, {1, 1}, can, prompt, out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(resizeHeight(kept, 40, {-1, -1}, can, prompt, out));
}

TEST(ResizeRedraw, NotesWhatTmuxHidesAndDrawsAgainOnlyWhereThePromptLineMoved) {
    const TerminalCapabilities can = TerminalScreen::capabilities();
    Drawing twoRows;
    std::string out;
    // Two rows at 40 columns, the cursor at the end of the second.
    drawLine(std::wstring(50, L'1'), 50, {24, 40}, can, twoRows, out);
    const struct {
        const char* what;
        Place answer;
        std::vector<int> hidden;
        bool drawsAgain;
    } heights[] = {
        // The prompt line alone went off the top: it is all that is hidden.
        {"the prompt line off the top", {1, 10}, {39}, true},
        {"the prompt line and a row of the line", {0, 10}, {39, 40}, true},
        {"nothing moved", {2, 10}, {}, false},
    };
    for (const auto& [what, answer, hidden, drawsAgain] : heights) {
        SCOPED_TRACE(what);
        Drawing drawing = twoRows;
        PromptShown prompt{39, 1, 40, {}};
        out.clear();
        EXPECT_EQ(resizeHeight(drawing, 40, answer, can, prompt, out), drawsAgain);
        EXPECT_EQ(prompt.hidden, hidden);
    }
    // An earlier drawing hidden, the cursor's row where it was: nothing comes
    // back, nothing is drawn.
    Drawing drawing = twoRows;
    PromptShown prompt{39, 1, 40, {39}};
    out.clear();
    EXPECT_FALSE(resizeHeight(drawing, 40, {2, 10}, can, prompt, out));
    EXPECT_EQ(out, "");

    // A line on one row at 80 columns, 39 wide after: either way the prompt
    // line, 39 wide, is whole on its row, and the line alone is drawn again.
    Drawing oneRow;
    drawLine(L"12+34", 5, {24, 80}, can, oneRow, out);
    for (const int columns : {39, 38}) {
        SCOPED_TRACE(columns);
        Drawing resized = oneRow;
        PromptShown shown{39, 1, 80, {}};
        Reflow reflow = Reflow::unknown;
        out.clear();
        // Where it is not whole, it is drawn again from above where either
        // way puts it; the answer's row there hides nothing.
        EXPECT_EQ(resizeDrawing(resized, guessesAfterResize(resized, columns), columns, {2, 5}, can,
                                reflow, shown, out),
                  columns < 39);
        EXPECT_TRUE(shown.hidden.empty());
    }
}

} // namespace
