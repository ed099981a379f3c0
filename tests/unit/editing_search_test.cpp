// readline's incremental search: the search row, a search that fails and
// keeps the line found last, Backspace, Ctrl-R again, Ctrl-G, and a key that
// ends the search and then acts on the line found. Expected rows, lines and
// cursors are GNU readline 8.2's, python3's readline at a pseudo-terminal.

#include <gtest/gtest.h>

#include "editingKeys.h"

namespace {

class SearchRowTest : public EditingTest, public testing::WithParamInterface<HistoryRow> {};

TEST_P(SearchRowTest, showsReadlinesRowAndCursor) {
    expectRow(editor, GetParam());
    EXPECT_TRUE(isSearching(editor));
}

// A failed search goes on from where it failed, not from the line shown:
// Backspace after a failure still fails ("4x" then "4"), as readline's.
// Ctrl-S (which a terminal with IXON keeps for itself) searches on.
const HistoryRow searchRows[] = {
    {{L"1+2", L"3*4", L"12+3"}, L"C-r", L"(reverse-i-search)`': ", 22},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '4", L"(reverse-i-search)`4': 3*4", 25},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '1", L"(reverse-i-search)`1': 12+3", 23},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '1 C-r", L"(reverse-i-search)`1': 1+2", 23},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '1 C-r C-r", L"(failed reverse-i-search)`1': 1+2", 30},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '+ 'x", L"(failed reverse-i-search)`+x': 12+3", 33},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '4 'x", L"(failed reverse-i-search)`4x': 3*4", 33},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '4 'x DEL", L"(failed reverse-i-search)`4': 3*4", 32},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '4 DEL", L"(failed reverse-i-search)`': 3*4", 31},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '2 C-w", L"(reverse-i-search)`2': 12+3", 24},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '1 C-y", L"(reverse-i-search)`12+3': 12+3", 26},
    {{L"1+2", L"3*4", L"12+3"}, L"Up Up C-r '3", L"(reverse-i-search)`3': 3*4", 23},
    {{L"1+2", L"3*4", L"12+3"},
     L"C-r '2 C-r C-r C-r C-r",
     L"(failed reverse-i-search)`2': 1+2",
     32},
    {{L"1+2", L"3*4"}, L"C-r C-r", L"(reverse-i-search)`': ", 22},
    {{L"1+2", L"3*4"}, L"C-r '3 RET C-r C-r", L"(reverse-i-search)`3': 3*4", 23},
    {{L"1+2", L"3*4"}, L"C-r '3 C-g C-r C-r", L"(reverse-i-search)`': ", 22},
    {{L"1+2", L"3*4"}, L"C-r '1 C-x", L"(reverse-i-search)`1': 1+2", 23},
    {{L"a\x4e2d"
      L"b",
      L"3*4"},
     L"C-r '\x4e2d"
     L"",
     L"(reverse-i-search)`\x4e2d"
     L"': a\x4e2d"
     L"b",
     24},
    {{L"a", L"3*4"},
     L"C-r '\x00e9"
     L"",
     L"(failed reverse-i-search)`\x00e9"
     L"': ",
     30},
    {{L"1+2", L"3*4", L"1*5"}, L"M-< C-s '*", L"(i-search)`*': 3*4", 16},
    {{L"1+2", L"3*4", L"1*5"}, L"M-< C-s '* C-s", L"(i-search)`*': 1*5", 16},
    {{L"1+2", L"3*4", L"1*5"}, L"M-< C-s '* C-s C-s", L"(failed i-search)`*': 1*5", 23},
    {{L"1+2", L"3*4", L"1*5"}, L"M-< C-s '* C-s C-s C-r", L"(reverse-i-search)`*': 3*4", 24},
    {{L"1+2", L"3*4", L"1*5"},
     L"M-< C-s '* C-s C-s C-r C-r",
     L"(failed reverse-i-search)`*': 3*4",
     31},
    {{L"1+2", L"3*4", L"1*5"}, L"C-r '* C-s", L"(i-search)`*': 1*5", 16},
    {{L"1+2", L"3*4", L"1*5"}, L"C-r '* C-s C-s", L"(failed i-search)`*': 1*5", 23},
    {{L"1+2", L"3*4", L"1*5"}, L"C-s", L"(i-search)`': ", 14},
    {{L"1+2", L"3*4", L"1*5"}, L"C-s '1", L"(failed i-search)`1': ", 22},
    {{L"1+2"}, L"'5+5 C-s '5", L"(failed i-search)`5': 5+5", 25},
    {{L"1+2", L"3*4", L"1+2"}, L"C-r '1 C-r", L"(failed reverse-i-search)`1': 1+2", 30},
    {{L"12", L"1"}, L"C-r '1 '2", L"(reverse-i-search)`12': 12", 24},
    {{L"3*4", L"1+2"}, L"M-< C-s '1", L"(i-search)`1': 1+2", 15},
    {{L"12+3"}, L"C-r '2 C-y", L"(reverse-i-search)`2+3': 12+3", 26},
    {{L"12+3"}, L"C-r '1 C-w", L"(reverse-i-search)`12': 12+3", 24},
    {{L"1 + 2"}, L"C-r SPC '+", L"(reverse-i-search)` +': 1 + 2", 25},
    {{L"x", L"1"}, L"C-r '1", L"(reverse-i-search)`1': 1", 23},
    // A failure goes back to the line found last but goes on in the line it
    // failed in: a match there is shown on the line found last, the cursor
    // at the match's place but not past that line's end, for every key after.
    {{L"+2"}, L"C-r 'x DEL C-s '2", L"(i-search)`2': ", 15},
    {{L"+2"}, L"C-r 'x DEL C-s '2 C-w", L"(i-search)`2': ", 15},
    {{L"+2"}, L"C-r 'x DEL C-s '2 C-s", L"(failed i-search)`2': ", 22},
    {{L"+2"}, L"'hello C-r 'x DEL C-s '2", L"(i-search)`2': hello", 16},
    {{L"+   2"}, L"'h C-r 'x DEL C-s '2", L"(i-search)`2': h", 16},
    {{L"+   2"}, L"'h C-r 'x DEL C-s '2 '1", L"(failed i-search)`21': h", 24},
    {{L"+   2"}, L"'h C-r 'x DEL C-s '2 C-w", L"(i-search)`2': h", 16},
    {{L"+   2"}, L"'h C-r 'x DEL C-s '2 C-y", L"(i-search)`2': h", 16},
    {{L"+   2"}, L"'h C-r 'x DEL C-s '2 C-s", L"(failed i-search)`2': h", 23},
    {{L"+   2"}, L"'h C-r 'x DEL C-s '2 C-r", L"(reverse-i-search)`2': h", 24},
    {{L"+   2"}, L"'h C-r 'x DEL C-s '2 DEL", L"(failed i-search)`': h", 22},
};

INSTANTIATE_TEST_SUITE_P(SearchRows, SearchRowTest, testing::ValuesIn(searchRows), historyRowName);

class SearchEndTest : public EditingTest, public testing::WithParamInterface<HistoryRow> {};

TEST_P(SearchEndTest, endsOnReadlinesLineAndCursor) {
    expectRow(editor, GetParam());
    EXPECT_FALSE(isSearching(editor));
}

// After a failure the cursor goes where the search stopped, not where the
// row showed it (Ctrl-B after "4x" lands at the start). LF ends the search
// and does nothing more (readline's isearch-terminators); Ctrl-X Ctrl-G is
// Ctrl-G.
const HistoryRow searchEnds[] = {
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '+ Left", L"12+3", 1},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '+ C-a", L"12+3", 0},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '+ C-e", L"12+3", 4},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '+ C-k", L"12", 2},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '+ Right", L"12+3", 3},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '+ M-b", L"12+3", 0},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '+ C-d", L"123", 2},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '4 'x C-b", L"3*4", 0},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '4 'x DEL C-b", L"3*4", 0},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '4 DEL C-b", L"3*4", 1},
    {{L"1+2", L"3*4", L"12+3"}, L"'zz C-r '4 C-g", L"zz", 2},
    {{L"1+2", L"3*4", L"12+3"}, L"'zz C-r '4 'x C-g", L"zz", 2},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '3 LF", L"12+3", 3},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '1 C-y C-b", L"12+3", 0},
    {{L"1+2", L"3*4", L"12+3"}, L"Up Up C-r '3 Down", L"12+3", 4},
    {{L"1+2", L"3*4", L"12+3"}, L"'x Up C-r '1 C-r M->", L"x", 1},
    {{L"1+2", L"3*4", L"12+3"}, L"Up '9 Up C-r '9 C-b", L"3*4", 0},
    {{L"1\x00e9"
      L"2",
      L"3*4"},
     L"C-r '\x00e9"
     L" C-b",
     L"1\x00e9"
     L"2",
     0},
    {{L"a\x4e2d"
      L"b",
      L"3*4"},
     L"C-r '\x4e2d"
     L" C-f",
     L"a\x4e2d"
     L"b",
     2},
    {{L"1+2", L"3*4"}, L"C-r C-g", L"", 0},
    {{L"1+2", L"3*4"}, L"C-r '1 C-x C-u C-b", L"1+2", 0},
    {{L"1+2", L"3*4"}, L"C-r '1 C-x C-g", L"", 0},
    {{L"1+2", L"3*4"}, L"C-r '2 C-x C-u", L"1+2", 2},
    {{L"1+2", L"3*4"}, L"M-< C-s '3 '9 C-b", L"3*4", 1},
    {{L"1+2", L"3*4", L"12+3"}, L"C-r '4 'x C-f", L"3*4", 1},
    {{L"1+2", L"3*4"},
     L"C-r '1 B-ff",
     L"\xdcff"
     L"1+2",
     1},
    {{L"1+2", L"3*4"},
     L"C-r '1 B-80",
     L"\xdc80"
     L"1+2",
     1},
    // Ended after a match shown on the line found last (see searchRows).
    {{L"+2"}, L"'hello C-r 'x DEL C-s '2 C-b", L"hello", 0},
    {{L"+   2"}, L"'h C-r 'x DEL C-s '2 C-b", L"h", 0},
    {{L"+   2"}, L"'h C-r 'x DEL C-s '2 C-f", L"h", 1},
    {{L"+   2"}, L"'h C-r 'x DEL C-s '2 C-g", L"h", 1},
};

INSTANTIATE_TEST_SUITE_P(SearchEnds, SearchEndTest, testing::ValuesIn(searchEnds), historyRowName);

using SearchTest = EditingTest;

TEST_F(SearchTest, enterTakesTheLineFound) {
    enterLines({L"1+2", L"3*4"});
    type(L"C-r '1");
    EXPECT_EQ(type(L"RET"), Step::accept);
    EXPECT_EQ(acceptedLine(editor), L"1+2");
}

TEST_F(SearchTest, aFailedSearchRingsAndSaysSo) {
    enterLines({L"1+2", L"1*3"});
    EXPECT_EQ(type(L"C-r '1"), Step::done);
    EXPECT_EQ(type(L"C-r"), Step::done);
    EXPECT_TRUE(rings(type(L"'9")));
    std::wstring shown;
    std::size_t at = 0;
    shownText(editor, shown, at);
    EXPECT_EQ(shown, L"(failed reverse-i-search)`19': 1+2");
}

// Ctrl-Y with nothing after the match rings, Ctrl-W with no word after it.
TEST_F(SearchTest, nothingToTakeFromTheLineRings) {
    enterLines({L"1+2"});
    type(L"C-r '2");
    EXPECT_TRUE(rings(type(L"C-y")));
    EXPECT_TRUE(rings(type(L"C-w")));
    type(L"C-g C-r '+");
    EXPECT_EQ(type(L"C-w"), Step::done);
}

TEST_F(SearchTest, searchAtTheFirstKeyOfALineFindsItsOwnText) {
    enterLines({L"1+2"});
    start(L"3*4", 0);
    type(L"C-r '3");
    std::wstring shown;
    std::size_t at = 0;
    shownText(editor, shown, at);
    EXPECT_EQ(shown, L"(reverse-i-search)`3': 3*4");
}

} // namespace
