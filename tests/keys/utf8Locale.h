#ifndef INFIX_CALC_TESTS_KEYS_UTF8_LOCALE_H
#define INFIX_CALC_TESTS_KEYS_UTF8_LOCALE_H

#include <gtest/gtest.h>

#include <clocale>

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

#endif
