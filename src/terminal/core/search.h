#ifndef INFIX_CALC_TERMINAL_CORE_SEARCH_H
#define INFIX_CALC_TERMINAL_CORE_SEARCH_H

#include <cstddef>
#include <optional>
#include <string>

#include "terminal/keys/key.h"

struct Editor;

// readline's incremental search of the history (isearch.c), Ctrl-R back and
// Ctrl-S on: the search string grows as it is typed, the line found is shown
// in readline's search row, and a key that is not the search's ends it on
// the line found and then acts there.
struct IncrementalSearch {
    bool active = false;
    bool reverse{};
    bool failed = false;
    // Ctrl-X was typed: the key after it ends the search, unless it is Ctrl-G.
    bool afterCtrlX = false;
    std::wstring string;
    // The text of the new line, the last of the lines searched.
    std::wstring newLine;
    // Lines by their place in the history, the new line last.
    std::ptrdiff_t startLine{};
    std::ptrdiff_t position{};
    std::ptrdiff_t lastFound{};
    // The line searched last; after a failure the search goes back to the
    // line found last (position) but goes on in this one.
    std::ptrdiff_t searchedLine{};
    // Where the search stands in the line searched; -1 before its start.
    std::ptrdiff_t index{};
    std::size_t startCursor{};
    std::size_t startMark{};
    // The line found last, which the search passes over when it comes again.
    std::optional<std::ptrdiff_t> previousFound;
    // What the search row shows: the line found and the cursor in it.
    std::wstring shownLine;
    std::size_t shownCursor{};
};

// What a key did to a search under way.
enum class SearchTake : unsigned char {
    taken,     // the search's own key
    bell,      // the search's own key, and the bell (nothing matches, or nothing to do)
    ended,     // the search is over: the key acts now as itself
    endedCtrlX // the search is over: Ctrl-X and then the key act now
};

// Ctrl-R (`reverse`) or Ctrl-S.
void startIncrementalSearch(Editor& editor, bool reverse);

SearchTake searchKey(Editor& editor, const Key& typedKey);

// readline's search row: "(reverse-i-search)`12': 12+3", "(failed i-search)`x': ",
// the cursor on the match.
void searchRow(const IncrementalSearch& search, std::wstring& text, std::size_t& cursor);

#endif
