#include "terminal/typeAhead.h"

#include <algorithm>
#include <cstring>

#include "base/characterClass.h"
#include "terminal/characterBytes.h"
#include "terminal/escapeSequence.h"
#include "terminal/keyTable.h"

namespace {

std::string_view pending(const TypeAhead& ahead) {
    return {ahead.bytes.data() + ahead.start, ahead.end - ahead.start};
}

bool isFull(const TypeAhead& ahead) {
    return ahead.end - ahead.start == ahead.bytes.size();
}

// The shape of what begins with the Escape at the start of the bytes, and
// the length of a whole sequence. A terminal sends a key's sequence at
// once, so the rest of one is soon there; what has waited for it long
// enough is keys, as is what fills the buffer, since no sequence is that
// long and waiting for more would have nothing to read it into.
SequenceShape shapeAtStart(const TypeAhead& ahead, std::size_t& length) {
    const SequenceShape shape = sequenceShape(pending(ahead), length);
    if (shape == SequenceShape::incomplete && (ahead.waitedEnough || isFull(ahead))) {
        return SequenceShape::none;
    }
    return shape;
}

// Hands the Escape at the start of the bytes to the editor, and the known
// sequence, or the key with Alt, that it begins. The editor reads them byte
// by byte; in a search an Escape of the editor's own goes first, and the
// key's own Escape after it.
void takeEscape(TypeAhead& ahead, SequenceShape shape, std::size_t length, bool searching) {
    if (shape == SequenceShape::none && pending(ahead).size() == 1) {
        // Escape, a key of its own.
        ++ahead.start;
        return;
    }
    ahead.passing = shape == SequenceShape::whole ? length : 1;
    if (!searching) {
        --ahead.passing;
        ++ahead.start;
    }
}

} // namespace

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
        // The second number is the column's, from 1.
        column = value - 1;
    }
    length = at;
    return Report::whole;
}

Take takeKey(TypeAhead& ahead, bool searching, wchar_t& key) {
    while (true) {
        if (ahead.start == ahead.end) {
            return Take::wait;
        }
        if (ahead.passing > 0) {
            key = static_cast<unsigned char>(ahead.bytes[ahead.start]);
            ++ahead.start;
            --ahead.passing;
            return Take::key;
        }
        if (ahead.bytes[ahead.start] == escape) {
            std::size_t length = 1;
            const SequenceShape shape = shapeAtStart(ahead, length);
            if (shape == SequenceShape::incomplete) {
                return Take::waitAWhile;
            }
            if (shape == SequenceShape::whole &&
                !isBoundSequence(pending(ahead).substr(0, length))) {
                ahead.start += length;
                continue;
            }
            takeEscape(ahead, shape, length, searching);
            key = escape;
            ahead.waitedEnough = false;
            return Take::key;
        }
        std::size_t length = decodeCharacter(pending(ahead), key);
        if (length == 0) {
            // The start of a character whose rest has not come: the bytes
            // are no character if it does not come in a while.
            if (!ahead.waitedEnough) {
                return Take::waitAWhile;
            }
            key = escapedByte(static_cast<unsigned char>(ahead.bytes[ahead.start]));
            length = 1;
        }
        ahead.start += length;
        ahead.waitedEnough = false;
        return Take::key;
    }
}

bool showsSearch(std::wstring_view line) {
    const std::size_t newline = line.rfind(L'\n');
    if (newline == std::wstring_view::npos) {
        return false;
    }
    const std::wstring_view search = line.substr(newline + 1);
    return search.size() >= 4 && (search.substr(0, 3) == L"bck" || search.substr(0, 3) == L"fwd") &&
           (search[3] == L':' || search[3] == L'?');
}

char* roomFor(TypeAhead& ahead, std::size_t& room) {
    const std::size_t kept = ahead.end - ahead.start;
    std::memmove(ahead.bytes.data(), ahead.bytes.data() + ahead.start, kept);
    ahead.start = 0;
    ahead.end = kept;
    room = ahead.bytes.size() - kept;
    return ahead.bytes.data() + kept;
}

void received(TypeAhead& ahead, std::size_t count) {
    ahead.end += count;
    // More has come: what begins the bytes may now be whole.
    ahead.waitedEnough = false;
}

int takeCursorColumn(TypeAhead& ahead) {
    for (std::size_t at = ahead.start + ahead.passing; at < ahead.end; ++at) {
        std::size_t length = 0;
        int column = 0;
        const std::string_view rest(ahead.bytes.data() + at, ahead.end - at);
        if (cursorReport(rest, length, column) == Report::whole) {
            char* const report = ahead.bytes.data() + at;
            std::memmove(report, report + length, ahead.end - at - length);
            ahead.end -= length;
            return column;
        }
    }
    return -1;
}
