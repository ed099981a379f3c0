#ifndef INFIX_CALC_TERMINAL_CORE_CHARACTERS_H
#define INFIX_CALC_TERMINAL_CORE_CHARACTERS_H

#include <cstddef>
#include <string_view>

// What the editing core needs to know of a character in the locale of the
// process (LC_CTYPE): whether it takes no column (a combining mark, which
// readline steps over together with the character before it), how many
// bytes it has, and its other case.

// wcwidth(3) is 0: a combining mark, a zero-width space.
bool isZeroWidth(wchar_t character);

// Where the character after `position` ends: past the next character that
// takes a column and the zero-width characters after it (readline's
// MB_NEXTCHAR with MB_FIND_NONZERO).
std::size_t nextCharacter(std::wstring_view text, std::size_t position);

// Where the character before `position` begins: the last character before it
// that takes a column, or the start (readline's MB_PREVCHAR).
std::size_t previousCharacter(std::wstring_view text, std::size_t position);

// How many bytes the text has in the locale's encoding; a character the
// locale cannot encode (a byte that began no character) counts one.
std::size_t localeBytes(std::wstring_view text);

// towupper(3) or towlower(3) of the character, or the character itself where
// the locale cannot encode the other case (wcrtomb(3) fails).
wchar_t changedCase(wchar_t character, bool upper);

#endif
