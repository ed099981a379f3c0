/*
 * Checks how a line is split into cells on rows of a given width, and where each of its characters
 * lands. The tests hand a line and a width to `layOut`, then read the result in two ways: `rowsOf`
 * turns the cells into text to compare with what a terminal would show, and `placeOf` gives the
 * row and column of a character. The last test fills one layout twice, to show that nothing of the
 * first line stays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/screen/lineLayout.h"
#include "terminalTests.h"

namespace {

using LineLayoutTest = Utf8Locale;

// The rows of a laid-out line as a terminal shows them, a double-width
// character followed by a '~' for its second cell, a cell left out as '.'.
std::vector<std::string> rowsOf(const LineLayout& layout) {
    // `widths` counts the columns filled in each row. The length of the text would not do, as a
    // character may take several bytes and a combining mark takes no column.
    std::vector<std::string> rows;
    std::vector<int> widths;
    for (const Cell& cell : layout.cells) {
        const auto at = static_cast<std::size_t>(cell.place.row);
        // A row that no cell falls on stays in the result as an empty string, as for the line that
        // starts with a newline. A row after the last cell is not added, even where the line's end
        // is on it.
        if (rows.size() <= at) {
            rows.resize(at + 1);
            widths.resize(at + 1);
        }
        // Filling the gap makes a missing cell show up as a difference in the text, where plain
        // appending would close over it.
        for (; widths[at] < cell.place.column; ++widths[at]) {
            rows[at] += '.';
        }
        rows[at] += bytesOf(layout, cell);
        if (cell.width == 2) {
            rows[at] += '~';
        }
        widths[at] += cell.width;
    }
    return rows;
}

// `end` is the place after the last character, which is the start of the next row when the last
// one is full: 1234 in 4 columns has one row of text but ends at {1, 0}.
struct LayoutCase {
    const char* what;
    std::wstring line;
    int columns;
    std::vector<std::string> rows;
    Place end;
};

TEST_F(LineLayoutTest, ShowsEachCharacterAsATerminalWould) {
    // A tab goes to the next multiple of eight or to the row's end, whichever is first: in 6
    // columns, the 7 of 1234567 is at {1, 0}, the tab fills columns 1 to 5, and x starts row 2.
    const LayoutCase cases[] = {
        {"empty", L"", 10, {}, {0, 0}},
        {"short", L"12+3", 10, {"12+3"}, {0, 4}},
        {"spaces", L" 1 + 2", 10, {" 1 + 2"}, {0, 6}},
        {"one row exactly", L"1234", 4, {"1234"}, {1, 0}},
        {"one more", L"12345", 4, {"1234", "5"}, {1, 1}},
        {"a tab", L"a\tb", 20, {"a       b"}, {0, 9}},
        {"a tab at a tab stop", L"12345678\tb", 20, {"12345678        b"}, {0, 17}},
        {"a tab across the end of a row", L"1234567\tx", 6, {"123456", "7     ", "x"}, {2, 1}},
        {"a tab that ends a row", L"123\tx", 8, {"123     ", "x"}, {1, 1}},
        {"control characters", L"1\x01\x1b\x7f", 10, {"1^A^[^?"}, {0, 7}},
        {"a NUL", std::wstring(1, L'\0'), 10, {"^@"}, {0, 2}},
        {"a control character across a row's end", L"123\x03", 4, {"123^", "C"}, {1, 1}},
        {"double width", L"1\x6f22+", 10, {"1\xe6\xbc\xa2~+"}, {0, 4}},
        {"double width that does not fit", L"123\x6f22", 4, {"123 ", "\xe6\xbc\xa2~"}, {1, 2}},
        {"double width that just fits", L"12\x6f22", 4, {"12\xe6\xbc\xa2~"}, {1, 0}},
        {"double width that does not fit two columns wide",
         L"a\x6f22",
         2,
         {"a ", "\xe6\xbc\xa2~"},
         {2, 0}},
        {"double width one column wide", L"\x6f22", 1, {"\xe6\xbc\xa2~"}, {1, 0}},
        {"a combining mark", L"e\x0301x", 10, {"e\xcc\x81x"}, {0, 2}},
        {"a combining mark first", L"\x0301x", 10, {"\xcc\x81x"}, {0, 1}},
        {"a byte that is no character",
         std::wstring(1, static_cast<wchar_t>(0xDCE9)),
         10,
         {"\\U+DCE9"},
         {0, 7}},
        {"characters outside the first plane that cannot be shown",
         std::wstring{static_cast<wchar_t>(0xFFFFF), static_cast<wchar_t>(0x10FFFF)},
         20,
         {"\\U+FFFFF\\U+10FFFF"},
         {0, 17}},
        {"a C1 control character", L"\x85", 10, {"\\U+0085"}, {0, 7}},
        {"a newline", L"ab\ncd", 10, {"ab", "cd"}, {1, 2}},
        {"a newline after a full row", L"ab\ncd", 2, {"ab", "cd"}, {2, 0}},
        {"a newline first", L"\ncd", 10, {"", "cd"}, {1, 2}},
        {"two newlines", L"a\n\nb", 10, {"a", "", "b"}, {2, 1}},
    };
    for (const auto& [what, line, columns, rows, end] : cases) {
        SCOPED_TRACE(what);
        LineLayout layout;
        layOut(line, columns, layout);
        EXPECT_EQ(rowsOf(layout), rows);
        EXPECT_EQ(layout.end, end) << layout.end.row << "," << layout.end.column;
        // One place more than there are characters, since the cursor can also stand after the last
        // one. That extra place must agree with `end`.
        ASSERT_EQ(layout.places.size(), line.size() + 1);
        EXPECT_EQ(placeOf(layout, line.size()), end);
    }
}

TEST_F(LineLayoutTest, PlacesEachCharacterAtItsFirstCell) {
    const struct {
        std::wstring line;
        int columns;
        std::vector<Place> places;
    } cases[] = {
        {L"ab", 10, {{0, 0}, {0, 1}, {0, 2}}},
        {L"a\tb", 10, {{0, 0}, {0, 1}, {0, 8}, {0, 9}}},
        {L"\x01x", 10, {{0, 0}, {0, 2}, {0, 3}}},
        // After the space that fills the row where it did not fit.
        {L"123\x6f22", 4, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}}},
        // A combining mark is where the next character goes.
        {L"e\x0301x", 10, {{0, 0}, {0, 1}, {0, 1}, {0, 2}}},
        {L"123\n4", 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 0}, {1, 1}}},
        // A newline is where the line before it ends.
        {L"12\n4", 5, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
    };
    // The loop below runs over the expected places, so each list needs an entry for every
    // character and one for the end; a shorter list would leave the rest unchecked.
    for (const auto& [line, columns, places] : cases) {
        SCOPED_TRACE(testing::PrintToString(line.size()));
        LineLayout layout;
        layOut(line, columns, layout);
        for (std::size_t at = 0; at < places.size(); ++at) {
            EXPECT_EQ(placeOf(layout, at), places[at]) << "character " << at;
        }
    }
}

// The first line leaves three rows and eight places behind, so anything kept from it would show in
// the second, which has one row and two places.
TEST_F(LineLayoutTest, LaysAnotherLineOutFromScratch) {
    LineLayout layout;
    layOut(L"1234567", 3, layout);
    layOut(L"a", 5, layout);
    EXPECT_EQ(rowsOf(layout), std::vector<std::string>{"a"});
    EXPECT_EQ(layout.columns, 5);
    EXPECT_EQ(layout.places.size(), 2U);
}

} // namespace
