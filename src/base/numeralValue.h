#ifndef INFIX_CALC_BASE_NUMERAL_VALUE_H
#define INFIX_CALC_BASE_NUMERAL_VALUE_H

#include <string_view>

// The value of a numeral (digits with at most one point, which may stand
// first or last): the double nearest to the decimal number it spells. A
// numeral beyond the range of a double is infinity when its integer part is
// not zero, and 0 when it is, as IEEE rounding to nearest gives.
double numeralValue(std::string_view numeral);

#endif
