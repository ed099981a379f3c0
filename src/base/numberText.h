#ifndef INFIX_CALC_BASE_NUMBER_TEXT_H
#define INFIX_CALC_BASE_NUMBER_TEXT_H

#include <array>
#include <cstddef>
#include <string_view>

// Room for the text of any double or index that formatNumber and formatIndex
// write.
using NumberText = std::array<char, 32>;

// The general notation of printf's %g: 6 significant digits, no trailing
// zeros, exponent form for magnitudes of a million or more or below 1e-4.
// Locale-independent. The result views `buffer`.
std::string_view formatNumber(double value, NumberText& buffer);

// A list index in plain decimal. The result views `buffer`.
std::string_view formatIndex(std::size_t index, NumberText& buffer);

#endif
