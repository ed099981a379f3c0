#ifndef INFIX_CALC_TERMINAL_CHARACTERS_CHARACTER_BYTES_H
#define INFIX_CALC_TERMINAL_CHARACTERS_CHARACTER_BYTES_H

#include <array>
#include <climits>
#include <cstddef>
#include <string_view>

// Typed bytes and the editor's characters, both ways, in the encoding of
// the locale's LC_CTYPE. Every byte typed is a byte of the line: a byte that
// begins no character of the encoding goes through the editor as the code
// point escapedByteBase + byte, which the editor shows as \U+DCxx and which
// comes out again as that same byte.
constexpr wchar_t escapedByteBase = 0xDC00;

wchar_t escapedByte(unsigned char byte);

// Whether `character` stands for a byte that began no character.
bool isEscapedByte(wchar_t character);

// The length of the character at the start of `bytes` (never empty), decoded
// into `character`: a NUL byte is a character of one byte, and a byte that
// begins no character is taken alone, escaped. 0 when `bytes` is the start
// of a character whose other bytes have not come yet.
std::size_t decodeCharacter(std::string_view bytes, wchar_t& character);

// The bytes of `character` put into `bytes`, and how many there are: an
// escaped byte is that byte again; a character that the encoding cannot
// write (a change of case may make one, a capital that a single-byte
// encoding lacks) has none.
using CharacterBytes = std::array<char, MB_LEN_MAX>;
std::size_t encodeCharacter(wchar_t character, CharacterBytes& bytes);

// How many bytes the text has in the locale's encoding; a character the
// locale cannot encode counts one.
std::size_t localeBytes(std::wstring_view text);

#endif
