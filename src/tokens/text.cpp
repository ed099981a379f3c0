#include "text.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

double numeralValue(std::string_view numeral) {
    double value = 0.0;
    const char* first = numeral.data();
    const char* last = first + numeral.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Past the range of a double a numeral rounds to infinity when its
        // integer part is not zero, and to zero when it is.
        const std::string_view integerPart = numeral.substr(0, numeral.find('.'));
        const bool large = integerPart.find_first_not_of('0') != std::string_view::npos;
        return large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    (void)end;
    return value;
}

std::string_view formatNumber(double value, NumberText& buffer) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 6);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

std::string_view formatIndex(std::size_t index, NumberText& buffer) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), index);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

void writeLine(std::ostream& out, std::initializer_list<std::string_view> pieces) {
    // Most lines fit the local buffer and go out in a single write; a longer
    // one is written piece by piece, which prints the same bytes.
    std::array<char, 256> line;
    std::size_t length = 0;
    for (const std::string_view piece : pieces) {
        length += piece.size();
    }
    if (length < line.size()) {
        char* cursor = line.data();
        for (const std::string_view piece : pieces) {
            if (!piece.empty()) {
                std::memcpy(cursor, piece.data(), piece.size());
                cursor += piece.size();
            }
        }
        *cursor++ = '\n';
        out.write(line.data(), cursor - line.data());
    } else {
        for (const std::string_view piece : pieces) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        }
        out.put('\n');
    }
    out.flush();
}
