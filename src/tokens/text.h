#ifndef INFIX_CALC_TEXT_H
#define INFIX_CALC_TEXT_H

// Number text and output lines, shared by every stage that reads numerals or
// prints.

#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string_view>

// The value of a numeral (digits with at most one point, which may stand
// first or last): the double nearest to the decimal number it spells.
double numeralValue(std::string_view numeral);

// Room for the text of any double or index that formatNumber and formatIndex
// write.
using NumberText = std::array<char, 32>;

// The general notation of printf's %g: 6 significant digits, no trailing
// zeros, exponent form for magnitudes of a million or more or below 1e-4.
// Locale-independent. The result views `buffer`.
std::string_view formatNumber(double value, NumberText& buffer);

// A list index in plain decimal. The result views `buffer`.
std::string_view formatIndex(std::size_t index, NumberText& buffer);

// Writes one line of fixed text, given with its newline ("Done\n"), and
// flushes it, so that a program reading the other end of a pipe sees each
// line as it is printed. A failed write sets badbit on `out`; a stream that
// has failed writes nothing more.
void writeFixedLine(std::ostream& out, std::string_view line);

// The same for a line given in pieces, which are written one after another
// and followed by the newline. This is the form for lines too long for
// writeLine's own buffer.
void writeLongLine(std::ostream& out, std::initializer_list<std::string_view> pieces);

// A string literal's length is known without counting. The parameter is the
// literal's own array type.
template <std::size_t size>
constexpr std::string_view asPiece(const char (&literal)[size]) { // NOLINT(*-avoid-c-arrays)
    return {literal, size - 1};
}

inline std::string_view asPiece(std::string_view piece) {
    return piece;
}

// Writes the pieces (anything that converts to std::string_view) as one
// line, then the newline and a flush, as writeFixedLine does. The line is
// put together on the stack and handed to the stream buffer whole.
template <typename... Pieces> void writeLine(std::ostream& out, const Pieces&... pieces) {
    constexpr std::size_t capacity = 256;
    const std::size_t length = (asPiece(pieces).size() + ... + 1);
    if (length > capacity) {
        writeLongLine(out, {asPiece(pieces)...});
        return;
    }
    std::array<char, capacity> line;
    char* cursor = line.data();
    const auto append = [&cursor](std::string_view piece) {
        std::memcpy(cursor, piece.data(), piece.size());
        cursor += piece.size();
    };
    (append(asPiece(pieces)), ...);
    *cursor = '\n';
    writeFixedLine(out, std::string_view(line.data(), length));
}

#endif
