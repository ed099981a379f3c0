#ifndef INFIX_CALC_TESTS_TERMINAL_TESTS_H
#define INFIX_CALC_TESTS_TERMINAL_TESTS_H

#include <gtest/gtest.h>

#include <ostream>

#include "../keys/utf8Locale.h"
#include "terminal/screen/lineLayout.h"

// What the tests of the line editor share.

inline void PrintTo(const Place& place, std::ostream* os) {
    *os << "(" << place.row << ", " << place.column << ")";
}

#endif
