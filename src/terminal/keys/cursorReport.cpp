#include "terminal/keys/cursorReport.h"

#include <algorithm>

#include "base/characterClass.h"
#include "terminal/keys/escapeSequence.h"
#include "terminal/keys/keyDecoder.h"

Report cursorReport(std::string_view bytes, std::size_t& length, int& column) {
    // Each '0' stands for one digit or more.
    constexpr std::string_view shape = "\x1b[0;0R";
    std::size_t at = 0;
    for (const char expected : shape) {
        if (expected != '0') {
            if (at == bytes.size()) {
                return Report::partial;
            }
            if (bytes[at] != expected) {
                return Report::none;
            }
            ++at;
            continue;
        }
        const std::size_t first = at;
        int value = 0;
        for (; at < bytes.size() && isDigit(static_cast<unsigned char>(bytes[at])); ++at) {
            value = std::min(value * 10 + (bytes[at] - '0'), 100000);
        }
        if (at == bytes.size()) {
            return Report::partial;
        }
        if (at == first) {
            return Report::none;
        }
        // The second number is the column's, from 1; 0 is ECMA-48's
        // default, 1.
        column = std::max(value, 1) - 1;
    }
    length = at;
    return Report::whole;
}

int takeCursorColumn(TypeAhead& ahead) {
    for (std::size_t at = std::max(ahead.reportsFrom, ahead.start); at < ahead.end; ++at) {
        if (ahead.bytes[at] != escape) {
            continue;
        }
        std::size_t length = 0;
        int column = 0;
        const std::string_view rest(ahead.bytes.data() + at, ahead.end - at);
        const Report report = cursorReport(rest, length, column);
        if (report == Report::none) {
            continue;
        }
        if (report == Report::partial) {
            // Looked at again when more comes.
            ahead.reportsFrom = at;
            return -1;
        }
        takeOut(ahead, at, length);
        // The bytes on either side of it, now side by side, may be one.
        ahead.reportsFrom = ahead.start;
        return column;
    }
    ahead.reportsFrom = ahead.end;
    return -1;
}
