/*
 * Recognises a cursor position report and takes it out from among the keys typed ahead. The
 * matcher walks the bytes against a fixed shape; the cutter tries it at one Escape after another
 * until a report is whole or may still become so. The place reached is kept in the TypeAhead, so
 * that a later search need not repeat bytes already ruled out.
 */
#include "terminal/keys/cursorReport.h"

#include <algorithm>

#include "base/characterClass.h"
#include "terminal/keys/escapeSequence.h"

Report cursorReport(std::string_view bytes, std::size_t& length, int& column) {
    int row = 0;
    return cursorReport(bytes, length, row, column);
}

// The numbers count only with Report::whole: ESC [ 5 ; is partial, yet has already set `row` to 4.
Report cursorReport(std::string_view bytes, std::size_t& length, int& row, int& column) {
    // Each '0' stands for one digit or more.
    constexpr std::string_view shape = "\x1b[0;0R";
    std::size_t at = 0;
    bool first = true;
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
        const std::size_t start = at;
        int value = 0;
        for (; at < bytes.size() && isDigit(static_cast<unsigned char>(bytes[at])); ++at) {
            // Capped at every digit, so that a long run of them cannot overflow the int: at most
            // 100000 * 10 + 9 is computed.
            value = std::min(value * 10 + (bytes[at] - '0'), 100000);
        }
        // Tested before the missing digit, since bytes that stop here may go on with one.
        if (at == bytes.size()) {
            return Report::partial;
        }
        if (at == start) {
            return Report::none;
        }
        // The row's number, then the column's, each from 1; 0 is ECMA-48's
        // default, 1.
        (first ? row : column) = std::max(value, 1) - 1;
        first = false;
    }
    length = at;
    return Report::whole;
}

int cutCursorReport(TypeAhead& ahead) {
    int row = 0;
    return cutCursorReport(ahead, row);
}

int cutCursorReport(TypeAhead& ahead, int& row) {
    const std::string_view bytes = ahead.pending();
    for (std::size_t at = bytes.find(escByte, ahead.scanFrom(TypeAhead::Scan::reports));
         at != std::string_view::npos; at = bytes.find(escByte, at + 1)) {
        std::size_t length = 0;
        int column = 0;
        const Report report = cursorReport(bytes.substr(at), length, row, column);
        if (report == Report::partial) {
            // Looked at again when more comes.
            ahead.scannedTo(TypeAhead::Scan::reports, at);
            return -1;
        }
        if (report == Report::whole) {
            ahead.cutOut(at, length);
            return column;
        }
    }
    // No Escape left can begin a report, so the next search starts at the bytes yet to come.
    ahead.scannedTo(TypeAhead::Scan::reports, bytes.size());
    return -1;
}
