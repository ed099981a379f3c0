#ifndef INFIX_CALC_TERMINAL_CORE_EDIT_LINE_H
#define INFIX_CALC_TERMINAL_CORE_EDIT_LINE_H

#include <cstddef>
#include <string>
#include <string_view>

#include "terminal/core/undoList.h"

// The most characters the line being edited holds; what a key would put
// beyond it is not put there.
constexpr std::size_t maxEditedLength = 4096;

// The line being edited: its characters, the cursor (readline's point) and
// the mark, each a place between two characters within the line, and its
// undo list.
struct EditLine {
    std::wstring text;
    std::size_t cursor = 0;
    std::size_t mark = 0;
    UndoList undo;
};

// Puts at the cursor as much of `text` as the line has room for
// (maxEditedLength) and moves the cursor past it; the only way text goes in
// (readline's rl_insert_text), so that it is recorded for undo, a one-byte
// character typed after the last insertion merging into it up to 20 bytes.
// Returns how many characters went in.
std::size_t insertText(EditLine& line, std::wstring_view text);

// As insertText, all of `text` even beyond the bound: for what puts back
// characters taken out just before (undo, transpose-words).
std::size_t insertWhole(EditLine& line, std::wstring_view text);

// Takes out the characters between `from` and `to` (either order) and records
// it for undo (readline's rl_delete_text); the cursor does not move, the mark
// stays within the line.
void deleteText(EditLine& line, std::size_t from, std::size_t to);

#endif
