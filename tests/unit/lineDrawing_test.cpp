#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "terminal/screen/lineDrawing.h"
#include "terminal/screen/lineLayout.h"
#include "terminal/screen/resizeRedraw.h"
#include "terminalScreen.h"
#include "terminalTests.h"

namespace {

using LineDrawingTest = Utf8Locale;

// A line being edited at a terminal: the screen model with a prompt line
// on its first row, and the drawing of the line under it.
struct Editing {
    // The screen model wraps as `capabilities` say the terminal does.
    Editing(int rows, int columns,
            TerminalCapabilities capabilities = TerminalScreen::capabilities(),
            TerminalScreen::Resizing resizing = TerminalScreen::Resizing::keepsRows)
        : screen(rows, columns, resizing, capabilities.magicMargins), size{rows, columns},
          can(std::move(capabilities)) {
        std::string problem;
        screen.write("P\r\n", problem);
    }

    // Draws `line` with the cursor before character `cursor`; what was sent.
    std::string draw(const std::wstring& line, std::size_t cursor) {
        std::string out;
        drawLine(line, cursor, size, can, drawing, out);
        send(out);
        return out;
    }

    // The same, shown as `view` says; the terminal's own attribute is on
    // again at the end of every draw.
    std::string draw(const std::wstring& line, std::size_t cursor, const ShownView& view) {
        std::string out;
        drawLine(line, cursor, view, size, can, drawing, out);
        send(out);
        EXPECT_EQ(screen.pen(), "") << "an attribute left on after " << testing::PrintToString(out);
        return out;
    }

    void leave() {
        std::string out;
        leaveLine(can, drawing, out);
        send(out);
    }

    void send(const std::string& out) {
        std::string problem;
        EXPECT_TRUE(screen.write(out, problem)) << problem;
    }

    // The rows under the prompt line, and the cursor from the first of them.
    std::vector<std::string> rows() const {
        return screen.rows(1);
    }
    Place cursor() const {
        return screen.cursor(1);
    }

    TerminalScreen screen;
    ScreenSize size;
    TerminalCapabilities can;
    Drawing drawing;
};

struct Step {
    std::wstring line;
    std::size_t cursor;
    std::vector<std::string> rows;
    Place place;
};

void expectSteps(Editing& editing, const std::vector<Step>& steps) {
    for (const auto& [line, cursor, rows, place] : steps) {
        SCOPED_TRACE(testing::PrintToString(rows));
        editing.draw(line, cursor);
        EXPECT_EQ(editing.rows(), rows);
        EXPECT_EQ(editing.cursor(), place);
    }
}

TEST_F(LineDrawingTest, ShowsTheLineOnRowsWithTheCursorInItsPlace) {
    Editing editing(10, 10);
    expectSteps(editing, {
                             {L"12345678901", 11, {"1234567890", "1"}, {1, 1}},
                             {L"12345678901", 0, {"1234567890", "1"}, {0, 0}},
                             {L"a12345678901", 1, {"a123456789", "01"}, {0, 1}},
                             {L"a12345678901", 12, {"a123456789", "01"}, {1, 2}},
                             // What is left over from a longer line is cleared.
                             {L"a", 1, {"a"}, {0, 1}},
                             {L"a\t+", 3, {"a       +"}, {0, 9}},
                             {L"1234567890", 10, {"1234567890"}, {1, 0}},
                             {L"", 0, {}, {0, 0}},
                         });
    Editing narrowest(10, 1);
    expectSteps(narrowest, {{L"abc", 3, {"a", "b", "c"}, {3, 0}}});
}

TEST_F(LineDrawingTest, ShowsDoubleWidthCharactersWhereTheyFit) {
    // 漢 in UTF-8.
    const std::string wide = "\xe6\xbc\xa2~";
    Editing editing(10, 5);
    expectSteps(editing, {
                             {L"ab\x6f22"
                              L"cd",
                              5,
                              {"ab" + wide + "c", "d"},
                              {1, 1}},
                             {L"xab\x6f22"
                              L"cd",
                              1,
                              {"xab" + wide, "cd"},
                              {0, 1}},
                             {L"yxab\x6f22"
                              L"cd",
                              1,
                              {"yxab", wide + "cd"},
                              {0, 1}},
                             {L"yxab\x6f22"
                              L"cd",
                              4,
                              {"yxab", wide + "cd"},
                              {1, 0}},
                             {L"xab\x6f22"
                              L"cd",
                              3,
                              {"xab" + wide, "cd"},
                              {0, 3}},
                             {L"\x6f22\x6f22\x6f22", 3, {wide + wide, wide}, {1, 2}},
                         });
}

TEST_F(LineDrawingTest, ShowsWhatTheTerminalCannotShowAsCodesAcrossRows) {
    Editing editing(10, 6);
    expectSteps(editing, {
                             {L"1\x01", 2, {"1^A"}, {0, 3}},
                             {std::wstring(L"12345") + static_cast<wchar_t>(0xDCE9),
                              6,
                              {"12345\\", "U+DCE9"},
                              {2, 0}},
                             {L"e\x0301+", 3, {"e\xcc\x81+"}, {0, 2}},
                         });
}

TEST_F(LineDrawingTest, ShowsTheSearchOfTheHistoryOnTheRowsAfterTheLine) {
    Editing editing(10, 6);
    expectSteps(editing, {
                             {L"12\nbck:1", 1, {"12", "bck:1"}, {0, 1}},
                             {L"12\nbck:12", 2, {"12", "bck:12"}, {0, 2}},
                             // An older, shorter line found: nothing of the
                             // longer one is left after it.
                             {L"12+3\nbck:1", 0, {"12+3", "bck:1"}, {0, 0}},
                             {L"12\nbck:1", 0, {"12", "bck:1"}, {0, 0}},
                             {L"1234567\nbck:7", 6, {"123456", "7", "bck:7"}, {1, 0}},
                             {L"12", 2, {"12"}, {0, 2}},
                         });
}

TEST_F(LineDrawingTest, WritesOnlyWhatChanged) {
    Editing editing(10, 10);
    EXPECT_EQ(editing.draw(L"", 0), "");
    EXPECT_EQ(editing.draw(L"1", 1), "1");
    EXPECT_EQ(editing.draw(L"12", 2), "2");
    EXPECT_EQ(editing.draw(L"12", 2), "");
    // Back over the row, and on again over what it shows.
    EXPECT_EQ(editing.draw(L"12", 0), "\r");
    EXPECT_EQ(editing.draw(L"12", 1), "1");
    // From the first change on, what follows it cleared.
    EXPECT_EQ(editing.draw(L"1x2", 2), "\x1b[Jx2\r1x");
    // From a row's start, without clearing a whole screen there: some
    // terminals move a screen cleared whole into their history.
    EXPECT_EQ(editing.draw(L"", 0), "\r \x1b[J\r");
    EXPECT_EQ(editing.rows(), std::vector<std::string>{});
}

TEST_F(LineDrawingTest, LeavesTheCursorOnTheRowAfterTheLine) {
    for (const auto& [line, cursor, after] :
         {std::tuple<std::wstring, std::size_t, int>{L"123", 0, 1},
          {L"1234567890", 3, 1},
          {L"12345678901", 0, 2},
          {L"", 0, 1}}) {
        SCOPED_TRACE(testing::PrintToString(line));
        Editing editing(10, 10);
        editing.draw(line, cursor);
        editing.leave();
        EXPECT_EQ(editing.cursor(), (Place{after, 0}));
        EXPECT_EQ(editing.drawing.shown.cells.size(), 0U);
    }
}

TEST_F(LineDrawingTest, ScrollsTheScreenWhenTheLineGrowsPastItsLastRow) {
    Editing editing(3, 4);
    expectSteps(editing, {
                             {L"123456789", 9, {"1234", "5678", "9"}, {2, 1}},
                             {L"1x23456789", 2, {"1x23", "4567", "89"}, {0, 2}},
                             {L"12", 2, {"12"}, {0, 2}},
                         });
    EXPECT_EQ(editing.screen.scrolled(), 1);
}

TEST_F(LineDrawingTest, AddsNoRowUnderALineThatEndsWhereItsLastRowEnds) {
    Editing editing(3, 4);
    expectSteps(editing, {
                             {L"12345678", 0, {"1234", "5678"}, {0, 0}},
                             {L"12345678", 2, {"1234", "5678"}, {0, 2}},
                         });
    EXPECT_EQ(editing.screen.scrolled(), 0);
    // With the cursor at its end, the row after it is needed.
    expectSteps(editing, {{L"12345678", 8, {"1234", "5678"}, {2, 0}}});
    EXPECT_EQ(editing.screen.scrolled(), 1);
}

TEST_F(LineDrawingTest, ClearsNoScreenWholeFromItsTopLeftCorner) {
    // tmux moves a screen cleared whole into its history: the line at the
    // top of the screen, cleared from its first row's start, stays out of it.
    Editing editing(3, 4, TerminalScreen::capabilities(), TerminalScreen::Resizing::wrapsAgain);
    expectSteps(editing, {
                             // The prompt line goes off the top.
                             {L"123456789", 9, {"1234", "5678", "9"}, {2, 1}},
                             // From rows to one row, and back.
                             {L"1234567890123", 13, {"23"}, {0, 2}},
                             {L"x", 1, {"x"}, {0, 1}},
                             {L"yx", 2, {"yx"}, {0, 2}},
                         });
    EXPECT_EQ(editing.screen.scrolled(), 1);
    Editing narrow(3, 2, TerminalScreen::capabilities(), TerminalScreen::Resizing::wrapsAgain);
    expectSteps(narrow, {
                            {L"12345", 5, {"12", "34", "5"}, {2, 1}},
                            {L"x", 1, {"x"}, {0, 1}},
                        });
    EXPECT_EQ(narrow.screen.scrolled(), 1);
}

TEST_F(LineDrawingTest, HasTheTerminalRunTheLineOnIntoTheRowOfItsEnd) {
    // A line that ends where its last row ends, drawn with the cursor
    // elsewhere, then the cursor taken to its end: a terminal that lays out
    // its lines again must take the two rows for one line, as it does for a
    // line written across a row's end.
    // The drawing says so: what it guesses for such a terminal is where the
    // cursor then is.
    const TerminalCapabilities can = TerminalScreen::capabilities();
    for (const auto& [back, byGoToEnd] :
         {std::pair<std::size_t, bool>{0, false}, {5, false}, {5, true}}) {
        SCOPED_TRACE(testing::Message() << back << (byGoToEnd ? " by goToEnd" : ""));
        TerminalScreen screen(10, 10, TerminalScreen::Resizing::wrapsAgain);
        std::string out = "P\r\n";
        Drawing drawing;
        const std::wstring line = L"1234567890";
        drawLine(line, line.size() - back, {10, 10}, can, drawing, out);
        if (byGoToEnd) {
            goToEnd(can, drawing, out);
        } else {
            drawLine(line, line.size(), {10, 10}, can, drawing, out);
        }
        std::string problem;
        ASSERT_TRUE(screen.write(out, problem)) << problem;
        screen.resize(20);
        EXPECT_EQ(screen.rows(0), (std::vector<std::string>{"P", "1234567890"}));
        EXPECT_EQ(screen.cursor(1), (Place{0, 10}));
        EXPECT_EQ(guessesAfterResize(drawing, 20).wrappedAgain, (Place{0, 10}));
    }
}

TEST_F(LineDrawingTest, GoesOnFromTheEndOfARowWhereAChangeOfWidthLeftTheCursor) {
    // xterm keeps its rows and moves a cursor past the new width into the
    // last column; the line drawn again from there loses nothing of it.
    for (const std::size_t length : {std::size_t{7}, std::size_t{4}}) {
        SCOPED_TRACE(length);
        Editing editing(10, 10);
        const std::wstring line = std::wstring(L"1234567").substr(0, length);
        editing.draw(line, length);
        editing.screen.resize(4);
        editing.drawing = shownAfterResize(editing.drawing, 4, Reflow::keepsRows);
        editing.size.columns = 4;
        editing.draw(line, length);
        EXPECT_EQ(editing.rows(), rowsLaidOut(line, 4));
        EXPECT_EQ(editing.cursor(), (Place{1, static_cast<int>(length) - 4}));
    }
}

TEST_F(LineDrawingTest, ShowsOnOneRowScrolledSidewaysWhereTheTerminalCannotGoUp) {
    TerminalCapabilities dumb;
    Editing editing(10, 10, dumb);
    const std::wstring line = L"abcdefghijklmnopqrst";
    expectSteps(editing, {
                             {L"abc", 3, {"abc"}, {0, 3}},
                             {line, 20, {"mnopqrst"}, {0, 8}},
                             {line, 12, {"mnopqrst"}, {0, 0}},
                             {line, 11, {"hijklmnop"}, {0, 4}},
                             {line, 0, {"abcdefghi"}, {0, 0}},
                             {L"ab\x6f22"
                              L"cdefg",
                              8,
                              {"b\xe6\xbc\xa2~cdefg"},
                              {0, 8}},
                             {L"abc", 1, {"abc"}, {0, 1}},
                         });
    // A terminal that can go up but not clear what is below is no better.
    TerminalCapabilities upOnly;
    upOnly.up = "\x1b[A";
    Editing noClear(10, 10, upOnly);
    expectSteps(noClear, {{line, 20, {"mnopqrst"}, {0, 8}}});
    // Nor one that can clear a row's end too: it is sent nothing but
    // carriage returns, spaces and the line.
    upOnly.clearLine = "\x1b[K";
    Editing rowEnd(10, 10, upOnly);
    EXPECT_EQ(rowEnd.draw(line, 20).find('\x1b'), std::string::npos);
    // The last column is never written, so the row never moves on to the
    // next: two columns wide, one character shows.
    Editing narrow(10, 2, dumb);
    expectSteps(narrow, {
                            {L"abc", 2, {"c"}, {0, 0}},
                            {L"abc", 1, {"b"}, {0, 0}},
                        });
}

TEST_F(LineDrawingTest, ShowsALineOnRowsWhereTheScreenHasNoKnownHeight) {
    Editing editing(10, 10);
    editing.size.rows = 0;
    expectSteps(editing, {{L"1234567890123", 13, {"1234567890", "123"}, {1, 3}}});
}

TEST_F(LineDrawingTest, LeavesALineShownOnOneRowForTheRowAfterIt) {
    Editing editing(3, 5);
    editing.draw(L"123456789012345", 3);
    editing.leave();
    EXPECT_EQ(editing.rows(), std::vector<std::string>{"1234"});
    EXPECT_EQ(editing.cursor(), (Place{1, 0}));
}

TEST_F(LineDrawingTest, ShowsALineTallerThanTheScreenOnOneRow) {
    Editing editing(3, 5);
    expectSteps(editing, {
                             {L"123456789", 9, {"12345", "6789"}, {1, 4}},
                             {L"123456789012345", 15, {"345"}, {0, 3}},
                             {L"12", 2, {"12"}, {0, 2}},
                             {L"1234567", 7, {"12345", "67"}, {1, 2}},
                             // A double-width character cut by the edge is a
                             // space, in the column left before the last.
                             {L"123\x6f22"
                              L"45678901234",
                              0,
                              {"123"},
                              {0, 0}},
                         });
    // A screen of one row holds a line of one row only.
    Editing oneRow(1, 5);
    expectSteps(oneRow, {{L"1234567", 7, {"567"}, {0, 3}}});
}

TEST_F(LineDrawingTest, ShowsWhatAnyEditingLeavesAsItIsLaidOut) {
    // A newline and a combining mark too, as a search of the history and
    // a mark typed after a letter bring them.
    const std::vector<wchar_t> pool = {L'1',      L'+',      L'\xe9',
                                       L'\x6f22', L'\t',     L'\x01',
                                       L'\n',     L'\x0301', static_cast<wchar_t>(0xDCE9)};
    std::mt19937 random(12);
    for (int round = 0; round < 300; ++round) {
        const int columns = std::uniform_int_distribution<int>(8, 16)(random);
        Editing editing(40, columns);
        std::wstring line;
        std::size_t cursor = 0;
        for (int step = 0; step < 25; ++step) {
            const int what = std::uniform_int_distribution<int>(0, 9)(random);
            if (what < 5 && line.size() < 14) {
                wchar_t character = pool[random() % pool.size()];
                // A combining mark where it has a letter to combine with: a
                // terminal may show one with none anywhere.
                if (character == L'\x0301' && (cursor == 0 || line[cursor - 1] != L'\xe9')) {
                    character = L'\xe9';
                }
                line.insert(cursor, 1, character);
                ++cursor;
            } else if (what < 7 && cursor > 0) {
                line.erase(--cursor, 1);
            } else {
                cursor = random() % (line.size() + 1);
            }
            // Nor a mark left with nothing to combine with by the edit.
            for (std::size_t at = 0; at < line.size(); ++at) {
                if (line[at] == L'\x0301' && (at == 0 || line[at - 1] != L'\xe9')) {
                    line.erase(at, 1);
                    cursor -= cursor > at ? 1 : 0;
                    --at;
                }
            }
            editing.draw(line, cursor);
            LineLayout layout;
            layOut(line, columns, layout);
            ASSERT_EQ(editing.rows(), rowsLaidOut(line, columns))
                << "round " << round << ", step " << step;
            ASSERT_EQ(editing.cursor(), placeOf(layout, cursor))
                << "round " << round << ", step " << step;
        }
    }
}

// Attributes by their SGR numbers in the tests' terminal (standout as 5).
Attribute colour(unsigned char number) {
    Attribute attribute;
    attribute.colour = number;
    return attribute;
}

Attribute dim() {
    Attribute attribute;
    attribute.dim = true;
    return attribute;
}

Attribute underlined(Attribute attribute) {
    attribute.underline = true;
    return attribute;
}

// A line, its view and the cursor, and what the screen shows after it is
// drawn over the step before, attributes marked (<36>1), and whether the
// drawing wrote anything but the cursor's moves.
struct ViewStep {
    std::wstring line;
    std::vector<Attribute> attributes;
    std::string note;
    std::size_t cursor;
    std::vector<std::string> rows;
    Place place;
};

void expectViewSteps(Editing& editing, const std::vector<ViewStep>& steps) {
    for (const auto& [line, attributes, note, cursor, rows, place] : steps) {
        SCOPED_TRACE(testing::PrintToString(rows));
        editing.draw(line, cursor, ShownView{attributes, note, dim()});
        EXPECT_EQ(editing.rows(), rows);
        EXPECT_EQ(editing.cursor(), place);
    }
}

TEST_F(LineDrawingTest, ShowsEachCharacterInItsAttributeAndWritesAgainWhereOneChanged) {
    Editing editing(10, 10, TerminalScreen::withAttributes());
    const Attribute cyan = colour(6);
    const Attribute yellow = colour(3);
    const Attribute red = underlined(colour(1));
    expectViewSteps(editing,
                    {
                        {L"1+2", {cyan, yellow, cyan}, "", 3, {"<36>1<33>+<36>2"}, {0, 3}},
                        // The cursor moved over attributed cells: they stay.
                        {L"1+2", {cyan, yellow, cyan}, "", 1, {"<36>1<33>+<36>2"}, {0, 1}},
                        // The attribute alone changed.
                        {L"1+2", {cyan, yellow, red}, "", 3, {"<36>1<33>+<4;31>2"}, {0, 3}},
                        // Short of attributes: the rest plain.
                        {L"1+2 3", {cyan}, "", 5, {"<36>1<>+2 3"}, {0, 5}},
                        // Wrapped: the blank that takes the cursor on is plain,
                        // and so is the space that fills a row's end before a
                        // double-width character.
                        {L"123456789\x6f22"
                         L"1",
                         std::vector<Attribute>(11, cyan),
                         "",
                         11,
                         {"<36>123456789", "<36>\xe6\xbc\xa2~1"},
                         {1, 3}},
                        {L"1+2", {}, "", 3, {"1+2"}, {0, 3}},
                    });
    // Only what changed: a move of the cursor clears nothing.
    editing.draw(L"1+2", 3, ShownView{{cyan, yellow, cyan}, "", {}});
    const std::string moved = editing.draw(L"1+2", 0, ShownView{{cyan, yellow, cyan}, "", {}});
    EXPECT_EQ(moved.find("\x1b[J"), std::string::npos) << testing::PrintToString(moved);
}

TEST_F(LineDrawingTest, ShowsTheNoteUnderTheLineAndTakesItAwayBeforeTheLineIsLeft) {
    Editing editing(10, 10, TerminalScreen::withAttributes());
    expectViewSteps(editing,
                    {
                        {L"1+2", {}, "= 3", 3, {"1+2", "<2>= 3"}, {0, 3}},
                        {L"1+23", {}, "= 24", 4, {"1+23", "<2>= 24"}, {0, 4}},
                        {L"1+23", {}, "= 24", 0, {"1+23", "<2>= 24"}, {0, 0}},
                        // The line runs on into the note's row.
                        {L"1234567890123", {}, "= x", 13, {"1234567890", "123", "<2>= x"}, {1, 3}},
                        // A line that fills its last row: the note under the
                        // row the cursor ends on.
                        {L"1234567890", {}, "= y", 10, {"1234567890", "", "<2>= y"}, {1, 0}},
                        // Cut to the row, less its last column; printable
                        // ASCII only.
                        {L"1", {}, "= \t12345678901", 1, {"1", "<2>= 1234567"}, {0, 1}},
                        {L"12", {}, "", 2, {"12"}, {0, 2}},
                        // The note alone changes: the longer one is gone.
                        {L"12", {}, "= 1234", 1, {"12", "<2>= 1234"}, {0, 1}},
                        {L"12", {}, "= 12", 1, {"12", "<2>= 12"}, {0, 1}},
                    });
    // A note is not written again where nothing changed.
    const std::string again = editing.draw(L"12", 2, ShownView{{}, "= 12", dim()});
    EXPECT_EQ(again.find("= 12"), std::string::npos) << testing::PrintToString(again);
    editing.leave();
    EXPECT_EQ(editing.rows(), std::vector<std::string>{"12"});
    EXPECT_EQ(editing.cursor(), (Place{1, 0}));
}

TEST_F(LineDrawingTest, LeavesNoneOfTheNotesCellsInTheLineThatGoesOnToItsRow) {
    // tmux counts a row as long as the most written on it since it was
    // cleared whole, and lays out a line again by that count: the row that
    // held the longer note, cleared from its middle, would make the line 9
    // cells longer, two rows at 15 columns.
    Editing editing(10, 10, TerminalScreen::withAttributes(), TerminalScreen::Resizing::wrapsAgain);
    expectViewSteps(editing,
                    {
                        {L"123456789", {}, "= 1234567", 9, {"123456789", "<2>= 1234567"}, {0, 9}},
                        {L"12345678901", {}, "= 1", 11, {"1234567890", "1", "<2>= 1"}, {1, 1}},
                    });
    editing.screen.resize(15);
    EXPECT_EQ(editing.rows(), (std::vector<std::string>{"12345678901", "<2>= 1"}));
}

TEST_F(LineDrawingTest, ClearsWhatIsLeftOfTheNoteThatTmuxLaidOutAgainUnderTheLine) {
    // 120 columns wide, the line of 120 characters takes one row, and tmux
    // moves the note up under it; drawn again, the line ends at the start
    // of that row and the note goes under it, what is left of the old one
    // cleared.
    Editing editing(24, 80, TerminalScreen::withAttributes(), TerminalScreen::Resizing::wrapsAgain);
    const std::wstring line(120, L'1');
    const ShownView view{{}, "= 120", dim()};
    editing.draw(line, line.size(), view);
    editing.screen.resize(120);
    const ResizeGuesses guesses = guessesAfterResize(editing.drawing, 120);
    Reflow reflow = Reflow::unknown;
    std::string out;
    EXPECT_FALSE(resizeDrawing(editing.drawing, guesses, 120, editing.screen.answerColumn(), 1,
                               editing.can, reflow, out));
    EXPECT_EQ(reflow, Reflow::wrapsAgain);
    // As the display does, the note is written anew.
    editing.drawing.note.clear();
    editing.size = {24, 120};
    editing.send(out);
    editing.draw(line, line.size(), view);
    EXPECT_EQ(editing.rows(), (std::vector<std::string>{std::string(120, '1'), "", "<2>= 120"}));
}

TEST_F(LineDrawingTest, ShowsTheNoteOnlyWhereTheScreenHasARowForItUnderTheLine) {
    Editing short3(3, 5, TerminalScreen::withAttributes());
    expectViewSteps(short3, {
                                {L"1234567", {}, "= y", 7, {"12345", "67", "<2>= y"}, {1, 2}},
                                {L"123456789012", {}, "= x", 12, {"12345", "67890", "12"}, {2, 2}},
                            });
    Editing unknownHeight(10, 10, TerminalScreen::withAttributes());
    unknownHeight.size.rows = 0;
    expectViewSteps(unknownHeight, {{L"1+2", {}, "= 3", 3, {"1+2", "<2>= 3"}, {0, 3}}});
    Editing oneRow(1, 10, TerminalScreen::withAttributes());
    expectViewSteps(oneRow, {{L"12", {}, "= 12", 2, {"12"}, {0, 2}}});
    // One column: no room for a note, which is cut to the row less its last
    // column.
    Editing oneColumn(10, 1, TerminalScreen::withAttributes());
    oneColumn.draw(L"1", 1, ShownView{{}, "= 1", dim()});
    EXPECT_FALSE(oneColumn.drawing.noteShown);
}

TEST_F(LineDrawingTest, ShowsTheNoteAfterALineOnOneRowOnlyWhereItFits) {
    TerminalCapabilities oneRow = TerminalScreen::withAttributes();
    oneRow.up.clear();
    Editing editing(10, 12, oneRow);
    const Attribute cyan = colour(6);
    expectViewSteps(editing, {
                                 {L"1+2", {cyan}, "= 3", 3, {"<36>1<>+2  <2>= 3"}, {0, 3}},
                                 {L"1+2+4", {}, "= 7", 5, {"1+2+4  <2>= 7"}, {0, 5}},
                                 {L"1+2+45", {}, "= 48", 6, {"1+2+45"}, {0, 6}},
                                 // Just as wide as the row less its last column.
                                 {L"1+2+45", {}, "= 4", 6, {"1+2+45  <2>= 4"}, {0, 6}},
                                 {L"1+2+4", {}, "= 7", 5, {"1+2+4  <2>= 7"}, {0, 5}},
                             });
    editing.leave();
    EXPECT_EQ(editing.rows(), std::vector<std::string>{"1+2+4"});
    EXPECT_EQ(editing.cursor(), (Place{1, 0}));
}

TEST_F(LineDrawingTest, WritesAnAttributeOnceForARunOfCellsAndEndsItOnce) {
    Editing editing(10, 4, TerminalScreen::withAttributes());
    const Attribute cyan = colour(6);
    const struct {
        std::wstring line;
        std::vector<Attribute> attributes;
        std::size_t cursor;
        std::string written;
    } steps[] = {
        {L"12", {cyan, cyan}, 2, "\x1b[36m12\x1b[0m"},
        {L"123", {cyan, cyan, cyan}, 3, "\x1b[36m3\x1b[0m"},
        // Into the next row: the blank that takes the cursor on is plain.
        {L"1234", {cyan, cyan, cyan, cyan}, 4, "\x1b[36m4\x1b[0m \r"},
        // Back over the first row to the cursor, its cells in their colour.
        {L"1234", {cyan, cyan, cyan, cyan}, 2, "\x1b[A\r\x1b[36m12\x1b[0m"},
    };
    for (const auto& [line, attributes, cursor, written] : steps) {
        SCOPED_TRACE(testing::PrintToString(written));
        EXPECT_EQ(editing.draw(line, cursor, ShownView{attributes, "", {}}), written);
    }
}

Attribute boldIn(unsigned char number) {
    Attribute bold = colour(number);
    bold.bold = true;
    return bold;
}

TEST(ChangeAttribute, WritesOnlyTheChangeAndEndsWhatWasOnFirst) {
    const TerminalCapabilities can = TerminalScreen::withAttributes();
    Attribute everything = colour(2);
    everything.bold = everything.dim = everything.underline = true;
    everything.reverse = everything.standout = true;
    const struct {
        const char* name;
        Attribute from;
        Attribute to;
        std::string written;
    } cases[] = {
        {"plain to plain", {}, {}, ""},
        {"the same", colour(6), colour(6), ""},
        {"plain to a colour", {}, colour(6), "\x1b[36m"},
        {"back to plain", colour(6), {}, "\x1b[0m"},
        {"one colour to another", colour(6), colour(3), "\x1b[0m\x1b[33m"},
        {"every part", {}, everything, "\x1b[1m\x1b[2m\x1b[4m\x1b[7m\x1b[5m\x1b[32m"},
        // Eight colours are all an entry is read for: a ninth is none.
        {"bold in a colour past the eight", {}, boldIn(8), "\x1b[1m"},
    };
    for (const auto& [name, from, to, written] : cases) {
        SCOPED_TRACE(name);
        std::string out;
        changeAttribute(can, from, to, out);
        EXPECT_EQ(out, written);
        // A terminal without sgr0 is written no attribute.
        std::string none;
        changeAttribute(TerminalScreen::capabilities(), from, to, none);
        EXPECT_EQ(none, "");
    }
}

} // namespace
