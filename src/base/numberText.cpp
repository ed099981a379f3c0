#include "base/numberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#ifndef INFIX_CALC_DOUBLE_TO_CHARS
#include <array>
#include <clocale>
#include <cstdio>
#endif

#include "base/powersOfTen.h"

namespace {

#ifdef __SIZEOF_INT128__

// mantissa * power / 2^shift rounded to the nearest integer, half to even as
// printf rounds, for a mantissa below 2^53, a power below 2^34 (10^10 at the
// most) and a shift from 33 to 66. The product is exact in one 128-bit integer.
std::uint64_t roundedQuotient(std::uint64_t mantissa, std::uint64_t power, int shift) {
    __extension__ using Wide = unsigned __int128;
    const Wide scaled = static_cast<Wide>(mantissa) * power;
    const Wide unit = static_cast<Wide>(1) << shift;
    auto quotient = static_cast<std::uint64_t>(scaled >> shift);
    const Wide rest = scaled & (unit - 1);
    const Wide half = unit >> 1;
    if (rest > half || (rest == half && (quotient & 1) != 0)) {
        ++quotient;
    }
    return quotient;
}

#else

// The same where there is no 128-bit integer (32-bit targets): the product,
// below 2^87, is taken in two parts that each fit in 64 bits, its bits from
// 32 up and its low 32 bits, and the shift, above 32, splits the first.
std::uint64_t roundedQuotient(std::uint64_t mantissa, std::uint64_t power, int shift) {
    constexpr std::uint64_t low32 = 0xffffffff;
    const std::uint64_t lowProduct = (mantissa & low32) * (power & low32);
    const std::uint64_t high =
        (mantissa >> 32) * power + (mantissa & low32) * (power >> 32) + (lowProduct >> 32);
    const std::uint64_t low = lowProduct & low32;
    const int highShift = shift - 32;
    auto quotient = high >> highShift;
    const std::uint64_t rest = high & ((std::uint64_t{1} << highShift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (highShift - 1);
    if (rest > half || (rest == half && (low != 0 || (quotient & 1) != 0))) {
        ++quotient;
    }
    return quotient;
}

#endif

// %.6g of a value whose magnitude lies roughly between 1e-4 and 1e6, done
// exactly with integers: the fixed-point form with as many decimals as leave
// 6 significant digits, rounded half to even as printf rounds, and without
// trailing zeros. Returns the end of the text, or nullptr when the value
// needs the exponent form or is outside the range worked here.
char* formatFixed(double value, char* out) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    // Normal values below 2^20 (a million is about 2^19.93) and above 2^-14.
    if (biased < 1023 - 14 || biased > 1023 + 19) {
        return nullptr;
    }
    const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int shift = 1075 - biased; // value = mantissa / 2^shift, shift in [33, 66]

    // The decimal exponent of the value, estimated from the binary one and
    // corrected below: the rounded significand must have exactly 6 digits.
    int exponent = static_cast<int>(std::floor((52 - shift) * 0.30102999566398120));
    std::uint64_t significand = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Up to 9 decimals for the fixed form, and one more to learn that a
        // value below 1e-4 needs the exponent form.
        const int decimals = 5 - exponent;
        if (decimals < 0 || decimals > 10) {
            return nullptr;
        }
        const std::uint64_t rounded =
            roundedQuotient(mantissa, powersOfTen[static_cast<std::size_t>(decimals)], shift);
        if (rounded >= 1000000) {
            ++exponent;
            continue;
        }
        if (rounded < 100000) {
            --exponent;
            continue;
        }
        significand = rounded;
        break;
    }
    if (significand == 0 || exponent < -4 || exponent > 5) {
        return nullptr;
    }
    const int decimals = 5 - exponent;
    const std::uint64_t scale = powersOfTen[static_cast<std::size_t>(decimals)];
    std::uint64_t fraction = significand % scale;
    out = std::to_chars(out, out + 8, significand / scale).ptr;
    if (fraction != 0) {
        int digits = decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        *out++ = '.';
        for (int i = digits - 1; i >= 0; --i) {
            out[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        out += digits;
    }
    return out;
}

#ifdef INFIX_CALC_DOUBLE_TO_CHARS

// %.6g of a finite magnitude above 0, into [out, last).
char* formatGeneral(double magnitude, char* out, char* last) {
    return std::to_chars(out, last, magnitude, std::chars_format::general, 6).ptr;
}

#else

// The same where the library has no to_chars for a double (libc++ before
// 14, Apple's libc++ before macOS 13.3): printf's %.6g, whose text to_chars
// is defined to write, but with "." for the decimal point of whatever
// LC_NUMERIC the program runs in, which may be "," or more than one byte.
// The text, 12 characters at the most (-1.79769e+308), fits in NumberText
// whatever `last` says.
char* formatGeneral(double magnitude, char* out, char* /*last*/) {
    std::array<char, 64> text{};
    const int length = std::snprintf(text.data(), text.size(), "%.6g", magnitude);
    const std::string_view printed(text.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
    const std::string_view point = std::localeconv()->decimal_point;
    const std::size_t at = point.empty() ? std::string_view::npos : printed.find(point);
    if (at == std::string_view::npos) {
        return std::copy(printed.begin(), printed.end(), out);
    }
    out = std::copy_n(printed.begin(), at, out);
    *out++ = '.';
    const std::string_view fraction = printed.substr(at + point.size());
    return std::copy(fraction.begin(), fraction.end(), out);
}

#endif

} // namespace

std::string_view formatNumber(double value, NumberText& buffer) {
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    char* cursor = first;
    if (std::signbit(value)) {
        *cursor++ = '-';
    }
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || !std::isfinite(magnitude)) {
        // As printf writes them, whatever the library's to_chars would: a
        // NaN whose sign bit is set (0/0 on x86-64) is "-nan".
        const std::string_view word = magnitude == 0.0        ? "0"
                                      : std::isinf(magnitude) ? "inf"
                                                              : "nan";
        cursor = std::copy(word.begin(), word.end(), cursor);
    } else if (char* const end = formatFixed(magnitude, cursor)) {
        cursor = end;
    } else {
        cursor = formatGeneral(magnitude, cursor, last);
    }
    return {first, static_cast<std::size_t>(cursor - first)};
}

std::string_view formatIndex(std::size_t index, NumberText& buffer) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), index);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}
