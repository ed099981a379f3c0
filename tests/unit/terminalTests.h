#ifndef INFIX_CALC_TESTS_TERMINAL_TESTS_H
#define INFIX_CALC_TESTS_TERMINAL_TESTS_H

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>

#include "terminal/screen/lineLayout.h"

// What the tests of the line editor share.

// The editor's tests run in the terminal's encoding, here UTF-8, as the
// editor sets LC_CTYPE for itself.
class Utf8Locale : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    }
    void TearDown() override {
        std::setlocale(LC_CTYPE, "C");
    }
};

inline void PrintTo(const Place& place, std::ostream* os) {
    *os << "(" << place.row << ", " << place.column << ")";
}

#endif
