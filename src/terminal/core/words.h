#ifndef INFIX_CALC_TERMINAL_CORE_WORDS_H
#define INFIX_CALC_TERMINAL_CORE_WORDS_H

#include <cstddef>
#include <string_view>

// readline's words: runs of letters and digits (iswalnum(3)), so that `12*34`
// is two words and `*`, `-`, `.`, `=` and spaces are between words; and the
// words of the Unix terminal's werase, which white space alone separates.

bool isWordCharacter(wchar_t character);

// readline's whitespace(): a space or a tab.
bool isBlank(wchar_t character);

// Where forward-word stops: the end of the word at or after `position`.
std::size_t forwardWord(std::wstring_view text, std::size_t position);

// Where backward-word stops: the start of the word before `position`.
std::size_t backwardWord(std::wstring_view text, std::size_t position);

// Where unix-word-rubout stops: back over blanks, then over what is not blank.
std::size_t blankWordStart(std::wstring_view text, std::size_t position);

#endif
