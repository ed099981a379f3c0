#include "base/numeralValue.h"

#include <cfloat>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "base/powersOfTen.h"

// Most numerals have few digits. Up to 15 digits are an integer that a double
// holds exactly, and so is every power of ten up to 10^22: one IEEE division
// then gives the correctly rounded value. That holds where doubles are divided
// in double precision; x87 arithmetic (32-bit x86 without SSE2) divides in
// extended precision and rounds twice, which misses the nearest double for
// some numerals, so there every numeral takes the general conversion.
#if FLT_EVAL_METHOD == 0

namespace {

bool readShortNumeral(std::string_view numeral, double& value) {
    if (numeral.size() > 16) {
        return false;
    }
    std::uint64_t whole = 0;
    std::size_t digits = 0;
    std::size_t fractionDigits = 0;
    bool seenPoint = false;
    for (const char c : numeral) {
        if (c == '.') {
            seenPoint = true;
            continue;
        }
        whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        ++digits;
        if (seenPoint) {
            ++fractionDigits;
        }
    }
    if (digits > 15) {
        return false;
    }
    value = static_cast<double>(whole) / static_cast<double>(powersOfTen[fractionDigits]);
    return true;
}

} // namespace

#endif

double numeralValue(std::string_view numeral) {
    double value = 0.0;
#if FLT_EVAL_METHOD == 0
    if (readShortNumeral(numeral, value)) {
        return value;
    }
#endif
#ifdef __cpp_lib_to_chars
    const char* first = numeral.data();
    const char* last = first + numeral.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone out of range; IEEE rounding gives
        // infinity when the integer part is not zero, and 0 when it is.
        const std::string_view integerPart = numeral.substr(0, numeral.find('.'));
        const bool large = integerPart.find_first_not_of('0') != std::string_view::npos;
        return large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
#else
    // Without a from_chars for doubles (libc++ before 20): strtod, which
    // rounds to nearest and goes to infinity or 0 out of range. The program
    // never changes LC_NUMERIC, so the point is always ".".
    const std::string text(numeral);
    return std::strtod(text.c_str(), nullptr);
#endif
}
