#ifndef INFIX_CALC_TEXT_H
#define INFIX_CALC_TEXT_H

// Number text and output lines, shared by every stage that reads numerals or
// prints.

#include <array>
#include <cstddef>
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

// Writes the pieces as one line, then the newline and a flush, so that a
// program reading the other end of a pipe sees each line as it is printed.
void writeLine(std::ostream& out, std::initializer_list<std::string_view> pieces);

#endif
