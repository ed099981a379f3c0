#ifndef INFIX_CALC_TERMINAL_CORE_PREFIX_SEARCH_H
#define INFIX_CALC_TERMINAL_CORE_PREFIX_SEARCH_H

#include <cstddef>
#include <optional>
#include <string>

#include "terminal/core/step.h"

struct Editor;

// readline's history-search-backward and history-search-forward (search.c):
// the history lines that begin with the text before the cursor, the cursor
// staying where it is; the same search goes on while these keys follow one
// another.
struct PrefixSearch {
    std::size_t position{};
    std::wstring prefix;
    std::optional<std::wstring> lastFound;
};

// Starts a search unless the command before was one; `backward` or on.
Step searchPrefix(Editor& editor, bool backward);

#endif
