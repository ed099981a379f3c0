#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "base/characterClass.h"
#include "tokens/tokens.h"

// The tokenizer works in three phases: white space is normalised to spaces,
// a spaced copy of the line is built in which lexical units stand apart, and
// that copy is cut at its spaces. Double-quoted text goes through as one unit,
// spaces included.

namespace {

// Letters, digits and points run together into one unit: names, numerals and
// malformed numerals alike.
bool isWordChar(unsigned char c) {
    return isLetter(c) || isDigit(c) || c == '.';
}

// The normalised line: white space read as a space, and NUL at and past the
// end, which is what the look-ahead at the last character sees.
unsigned char peek(const char* line, std::size_t length, std::size_t i) {
    if (i >= length) {
        return '\0';
    }
    const auto c = static_cast<unsigned char>(line[i]);
    return isSpace(c) ? ' ' : c;
}

// Whether `ch` closes a lexical unit. The second character is needed only for
// the operators that pair with what follows them ("==", "//", ">=", "<=",
// "&&", "||") and for the end of a run of word characters.
bool endsUnit(unsigned char ch, unsigned char next) {
    switch (ch) {
    case '=':
        return next != '=';
    case '/':
        return next != '/';
    case '>':
    case '<':
        return next != '=';
    case '&':
        return next != '&';
    case '|':
        return next != '|';
    case ',':
    case ':':
    case ';':
    case '+':
    case '-':
    case '*':
    case '!':
    case '(':
    case ')':
    case '{':
    case '}':
        return true;
    default:
        return isWordChar(ch) && !isWordChar(next);
    }
}

// Phase 2: the spaced text, in which units are separated by single spaces.
// Characters that never end a unit ("%", "_", bytes from 128 on, ...) are
// glued to the unit that follows them. Writes at most twice as many
// characters as the line has and returns the end of what it wrote.
char* spaceUnits(const char* line, std::size_t length, char* spaced) {
    std::size_t i = 0;
    while (i < length) {
        unsigned char ch = peek(line, length, i);
        const unsigned char next = peek(line, length, i + 1);
        if (ch == '"') {
            // Quoted text is copied as it stands up to its closing quote; an
            // unterminated quote is closed at the end of the line.
            *spaced++ = '"';
            ch = peek(line, length, ++i);
            while (ch != '\0' && ch != '"') {
                *spaced++ = static_cast<char>(ch);
                ch = peek(line, length, ++i);
            }
            *spaced++ = '"';
        } else if (endsUnit(ch, next)) {
            *spaced++ = static_cast<char>(ch);
            if (next != ' ') {
                *spaced++ = ' ';
            }
        } else if (ch != ' ' || next != ' ') {
            // Of a run of spaces only the last is kept.
            *spaced++ = static_cast<char>(ch);
        }
        if (ch != '\0') {
            ++i;
        }
    }
    return spaced;
}

// Phase 3: cut the spaced text at its spaces. A token that begins with a
// double quote runs to the next double quote, spaces included, or to the end.
void cutAtSpaces(const char* spaced, std::size_t length, TokenList& tokens) {
    std::size_t j = 0;
    while (j < length && spaced[j] == ' ') {
        ++j;
    }
    while (j < length) {
        std::size_t k = j + 1;
        if (spaced[j] == '"') {
            while (k < length && spaced[k] != '"') {
                ++k;
            }
            if (k < length) {
                ++k;
            }
        } else {
            while (k < length && spaced[k] != ' ') {
                ++k;
            }
        }
        tokens.emplace_back(spaced + j, k - j);
        j = k;
        while (j < length && spaced[j] == ' ') {
            ++j;
        }
    }
}

} // namespace

void tokenize(const char* line, TokenList& tokens) {
    const std::size_t length = std::strlen(line);
    // The spaced text of a line from the dialogue fits on the stack; a longer
    // text gets room on the heap.
    std::array<char, 256> small;
    std::string large;
    char* spaced = small.data();
    if (2 * length > small.size()) {
        large.resize(2 * length);
        spaced = large.data();
    }
    const auto spacedLength = static_cast<std::size_t>(spaceUnits(line, length, spaced) - spaced);
    tokens.clear();
    // Tokens are at least one character long and mostly a space apart; an
    // empty line allocates nothing.
    tokens.reserve((spacedLength + 1) / 2);
    cutAtSpaces(spaced, spacedLength, tokens);
}
