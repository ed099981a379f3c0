/*
 * Checks the conversion of doubles to text and of numerals to doubles by exact comparison, against
 * tables of edge cases and against the C library on random input. Formatting goes through printed
 * and is held against printfG; parsing is held against strtod. Both references follow the
 * process-wide LC_NUMERIC setting, so the random tests need a locale whose point is ".". The
 * locale test changes that setting and puts it back after its loop.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "base/numberText.h"
#include "base/numeralValue.h"

namespace {

// Copies the text into a string while the local buffer is still alive, so the result does not
// depend on it.
std::string printed(double value) {
    NumberText buffer;
    return std::string(formatNumber(value, buffer));
}

// The reference: %g defaults to six significant digits. The longest finite result, such as
// "-1.79769e+308", has 13 characters, well within the array.
std::string printfG(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

TEST(FormatNumber, WritesGeneralNotationWithSixDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rounding comes before the choice of notation: 999999.5 rounds to 1000000, whose exponent 6
    // no longer fits six digits, hence "1e+06". Likewise 0.00009999996 rounds up to 0.0001 and
    // stays fixed, while 0.0000999999 keeps exponent -5 and does not.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {11, "11"},
        {-11, "-11"},
        {3.5, "3.5"},
        {1.0 / 3.0, "0.333333"},
        {2.0 / 3.0, "0.666667"},
        {123456, "123456"},
        {999999, "999999"},
        {999999.4, "999999"},
        {999999.5, "1e+06"},
        {1e6, "1e+06"},
        {123456789, "1.23457e+08"},
        {100000.5, "100000"}, // an exact tie rounds to even
        {100001.5, "100002"},
        {std::nextafter(100000.5, inf), "100001"}, // just past a tie
        {std::nextafter(100001.5, 0.0), "100001"}, // just short of one
        {0.0001, "0.0001"},
        {0.00012345678, "0.000123457"},
        {0.0000999999, "9.99999e-05"},
        {0.00009999996, "0.0001"},
        {1e-5, "1e-05"},
        {1.5e-300, "1.5e-300"},
        {5e-324, "4.94066e-324"},
        {1.7976931348623157e308, "1.79769e+308"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {-nan, "-nan"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(printed(value), expected);
    }
}

TEST(FormatNumber, AgreesWithPrintfOnRandomValues) {
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::uniform_real_distribution<double> unit(-10.0, 10.0);
    for (int i = 0; i < 200000; ++i) {
        double value = unit(random) * std::pow(10.0, exponent(random));
        // Every fourth value becomes a multiple of a thousandth: 1234.5678 turns into 1234.568.
        if (i % 4 == 0) {
            // Values near the boundaries of the fixed form and of rounding.
            value = std::nearbyint(value * 1000.0) / 1000.0;
        }
        ASSERT_EQ(printed(value), printfG(value)) << value;
    }
    // Random bit patterns reach the whole exponent range, subnormals included, which the scaled
    // values above do not.
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // C leaves part of the text of a NaN to the implementation, so the table above covers NaN
        // instead.
        if (!std::isnan(value)) {
            ASSERT_EQ(printed(value), printfG(value)) << value;
        }
    }
}

// Numbers are printed for programs that read them: the point is "." in every
// numeric locale, one whose point is "," and one whose point is two bytes
// (U+066B) among them.
TEST(FormatNumber, WritesAPointWhateverTheNumericLocale) {
    // A null argument only queries. The name is copied because later setlocale calls may overwrite
    // the returned string.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {3.5, "3.5"},        {0.00012345678, "0.000123457"}, {0.0000999999, "9.99999e-05"},
        {6.5e-5, "6.5e-05"}, {123456789, "1.23457e+08"},     {1.5e-300, "1.5e-300"},
        {999999.5, "1e+06"}, {-2.5e10, "-2.5e+10"},
    };
    int localesFound = 0;
    for (const char* locale : {"de_DE.UTF-8", "ps_AF.UTF-8"}) {
        SCOPED_TRACE(locale);
        if (std::setlocale(LC_NUMERIC, locale) == nullptr) {
            continue;
        }
        ++localesFound;
        // With a locale whose point is "." the comparisons below would prove nothing.
        ASSERT_STRNE(std::localeconv()->decimal_point, ".");
        for (const auto& [value, expected] : cases) {
            SCOPED_TRACE(expected);
            EXPECT_EQ(printed(value), expected);
        }
    }
    (void)std::setlocale(LC_NUMERIC, before.c_str());
    // One installed locale is enough. GTEST_SKIP returns from the test, so it has to follow the
    // restoring call.
    if (localesFound == 0) {
        GTEST_SKIP() << "neither de_DE.UTF-8 nor ps_AF.UTF-8 is installed (Debian: locales-all)";
    }
}

TEST(NumeralValue, IsTheNearestDouble) {
    const struct {
        const char* numeral;
        double expected;
    } cases[] = {
        {"0", 0.0},
        {"3.", 3.0},
        {".5", 0.5},
        {"007", 7.0},
        {"0.1", 0.1},
        {"123456789012345", 123456789012345.0},
        {"1234567890123456789", 1234567890123456789.0},
        {"3.14159265358979323846", 3.14159265358979323846},
        {"0.000000000000000000000000001", 1e-27},
        {"9007199254740993", 9007199254740992.0}, // 2^53 + 1 ties to even
    };
    for (const auto& [numeral, expected] : cases) {
        SCOPED_TRACE(numeral);
        EXPECT_EQ(numeralValue(numeral), expected);
    }
    // Only the numeral's own characters count, whatever follows them.
    EXPECT_EQ(numeralValue(std::string_view("12345678901234567890123", 20)),
              12345678901234567890.0);
    // Reading past the given length would yield 1239.
    EXPECT_EQ(numeralValue(std::string_view("1239", 3)), 123.0);
}

// Short numerals are read by a division of their own, longer ones by the
// library's conversion; either way the value is strtod's, which rounds
// correctly.
TEST(NumeralValue, AgreesWithStrtodOnRandomNumerals) {
    std::mt19937_64 random(2024);
    // Lengths run past the 17 digits that suffice to identify a double, so rounding of surplus
    // digits is exercised too.
    std::uniform_int_distribution<std::size_t> length(1, 24);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 300000; ++i) {
        std::string numeral;
        for (std::size_t digits = length(random); numeral.size() < digits;) {
            numeral += static_cast<char>('0' + digit(random));
        }
        if (i % 3 != 0) {
            // Both ends are possible places: "12" can become ".12", "1.2" or "12.".
            const std::size_t point =
                std::uniform_int_distribution<std::size_t>(0, numeral.size())(random);
            numeral.insert(point, 1, '.');
        }
        ASSERT_EQ(numeralValue(numeral), std::strtod(numeral.c_str(), nullptr)) << numeral;
    }
}

} // namespace
