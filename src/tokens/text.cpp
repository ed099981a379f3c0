#include "text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#if __has_include(<ext/stdio_filebuf.h>) && __has_include(<unistd.h>)
#include <cerrno>
#include <ext/stdio_filebuf.h>
#include <typeinfo>
#include <unistd.h>
#define INFIX_CALC_DIRECT_WRITES 1
#endif

namespace {

// Wide enough for a 53-bit mantissa times 10^10.
__extension__ using Wide = unsigned __int128;

// 10^0 to 10^19, every power of ten that a 64-bit integer holds.
constexpr std::array<std::uint64_t, 20> powersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10; // wraps harmlessly after the last entry
    }
    return powers;
}();

// Most numerals have few digits. Up to 15 digits are an integer that a double
// holds exactly, and so is every power of ten up to 10^22: one IEEE division
// then gives the correctly rounded value.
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
        const Wide scaled =
            static_cast<Wide>(mantissa) * powersOfTen[static_cast<std::size_t>(decimals)];
        const Wide unit = static_cast<Wide>(1) << shift;
        auto rounded = static_cast<std::uint64_t>(scaled >> shift);
        const Wide rest = scaled & (unit - 1);
        const Wide half = unit >> 1;
        if (rest > half || (rest == half && (rounded & 1) != 0)) {
            ++rounded;
        }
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

} // namespace

double numeralValue(std::string_view numeral) {
    double value = 0.0;
    if (readShortNumeral(numeral, value)) {
        return value;
    }
    const char* first = numeral.data();
    const char* last = first + numeral.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Past the range of a double a numeral rounds to infinity when its
        // integer part is not zero, and to zero when it is.
        const std::string_view integerPart = numeral.substr(0, numeral.find('.'));
        const bool large = integerPart.find_first_not_of('0') != std::string_view::npos;
        return large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

std::string_view formatNumber(double value, NumberText& buffer) {
    char* const first = buffer.data();
    char* cursor = first;
    if (std::signbit(value) && !std::isnan(value)) {
        *cursor++ = '-';
    }
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) {
        *cursor++ = '0';
        return {first, static_cast<std::size_t>(cursor - first)};
    }
    if (const char* const end = formatFixed(magnitude, cursor)) {
        return {first, static_cast<std::size_t>(end - first)};
    }
    const auto result =
        std::to_chars(first, first + buffer.size(), value, std::chars_format::general, 6);
    return {first, static_cast<std::size_t>(result.ptr - first)};
}

std::string_view formatIndex(std::size_t index, NumberText& buffer) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), index);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

namespace {

// Lines go to the stream buffer in one piece and are flushed at once: the
// stream itself only records a failure.
std::streambuf* sinkOf(std::ostream& out) {
    std::streambuf* const sink = out.rdbuf();
    if (sink == nullptr || !out.good()) {
        out.setstate(std::ios::badbit);
        return nullptr;
    }
    return sink;
}

#ifdef INFIX_CALC_DIRECT_WRITES
// The file descriptor behind a stream buffer over one (standard output's,
// once the streams no longer sync with stdio), or -1.
int descriptorOf(std::streambuf* sink) {
    if (typeid(*sink) != typeid(__gnu_cxx::stdio_filebuf<char>)) {
        return -1;
    }
    return static_cast<__gnu_cxx::stdio_filebuf<char>*>(sink)->fd();
}

bool writeAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
#endif

} // namespace

void writeFixedLine(std::ostream& out, std::string_view line) {
    std::streambuf* const sink = sinkOf(out);
    if (sink == nullptr) {
        return;
    }
#ifdef INFIX_CALC_DIRECT_WRITES
    // A file buffer hands a line it does not keep to writev(2), which costs
    // the kernel a third more than write(2) for a short line. Since every
    // line is flushed anyway, a line bound for a file descriptor goes to
    // write(2) itself, after whatever the buffer still holds.
    if (const int descriptor = descriptorOf(sink); descriptor >= 0) {
        if (sink->pubsync() == -1 || !writeAll(descriptor, line)) {
            out.setstate(std::ios::badbit);
        }
        return;
    }
#endif
    const auto size = static_cast<std::streamsize>(line.size());
    if (sink->sputn(line.data(), size) != size || sink->pubsync() == -1) {
        out.setstate(std::ios::badbit);
    }
}

void writeLongLine(std::ostream& out, std::initializer_list<std::string_view> pieces) {
    std::streambuf* const sink = sinkOf(out);
    if (sink == nullptr) {
        return;
    }
    bool written = true;
    for (const std::string_view piece : pieces) {
        const auto size = static_cast<std::streamsize>(piece.size());
        written = written && sink->sputn(piece.data(), size) == size;
    }
    written = written && sink->sputc('\n') == '\n';
    if (!written || sink->pubsync() == -1) {
        out.setstate(std::ios::badbit);
    }
}
