#ifndef INFIX_CALC_TERMINAL_CORE_CHARACTER_STEPS_H
#define INFIX_CALC_TERMINAL_CORE_CHARACTER_STEPS_H

#include <cstddef>
#include <string_view>

// The editor steps over a character together with the zero-width ones after
// it (combining marks), as readline does in a multibyte locale.

// Where the character after `position` ends: past the next character that
// takes a column and the zero-width characters after it (readline's
// MB_NEXTCHAR with MB_FIND_NONZERO).
std::size_t nextCharacter(std::wstring_view text, std::size_t position);

// Where the character before `position` begins: the last character before it
// that takes a column, or the start (readline's MB_PREVCHAR).
std::size_t previousCharacter(std::wstring_view text, std::size_t position);

#endif
