#include "terminal/typeAhead.h"

#include <algorithm>
#include <cstring>

#include "base/characterClass.h"
#include "terminal/characterBytes.h"
#include "terminal/escapeSequence.h"
#include "terminal/keyTable.h"

namespace {

constexpr char escape = '\x1b';

std::string_view pending(const TypeAhead& ahead) {
    return {ahead.bytes.data() + ahead.start, ahead.end - ahead.start};
}

bool isFull(const TypeAhead& ahead) {
    return ahead.end - ahead.start == ahead.bytes.size();
}

// The key that begins with the Escape at the start of the bytes, or a wait
// for the rest of it; false when an unknown sequence was dropped instead.
bool takeEscape(TypeAhead& ahead, bool searching, Take& take, wchar_t& key) {
    std::size_t length = 1;
    SequenceShape shape = sequenceShape(pending(ahead), length);
    if (shape == SequenceShape::incomplete) {
        // A terminal sends a key's sequence at once, so the rest is soon
        // there; an Escape typed alone is a key when nothing follows it in
        // a while. No sequence is as long as the buffer: what fills it is
        // keys, and waiting for more would have nothing to read it into.
        if (!ahead.waitedEnough && !isFull(ahead)) {
            take = Take::waitAWhile;
            return true;
        }
        shape = SequenceShape::none;
        length = 1;
    }
    if (shape == SequenceShape::whole && !isBoundSequence(pending(ahead).substr(0, length))) {
        ahead.start += length;
        return false;
    }
    take = Take::key;
    key = escape;
    if (shape == SequenceShape::none && pending(ahead).size() == 1) {
        // Escape, a key of its own.
        ++ahead.start;
        return true;
    }
    // A known sequence, or Alt with the key after the Escape: the editor
    // reads it byte by byte. In a search an Escape of the editor's own goes
    // first, and the key's own Escape after it.
    ahead.passing = shape == SequenceShape::whole ? length : 1;
    if (!searching) {
        --ahead.passing;
        ++ahead.start;
    }
    return true;
}

} // namespace

Report cursorReport(std::string_view bytes, std::size_t& length, int& column) {
    // Each '0' stands for one digit or more.
    constexpr std::string_view shape = "\x1b[0;0R";
    std::size_t at = 0;
    for (const char part : shape) {
        if (part != '0') {
            if (at == bytes.size()) {
                return Report::partial;
            }
            if (bytes[at] != part) {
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
        if (ahead.reportDue) {
            std::size_t length = 0;
            int column = 0;
            const Report report = cursorReport(pending(ahead), length, column);
            if (report == Report::whole) {
                ahead.start += length;
                ahead.reportDue = false;
                continue;
            }
            if (report == Report::partial && !isFull(ahead)) {
                return Take::wait;
            }
        }
        Take take = Take::key;
        if (ahead.bytes[ahead.start] == escape) {
            if (!takeEscape(ahead, searching, take, key)) {
                continue;
            }
            if (take == Take::key) {
                ahead.waitedEnough = false;
            }
            return take;
        }
        const std::size_t length = decodeCharacter(pending(ahead), key);
        if (length == 0) {
            return Take::wait;
        }
        ahead.start += length;
        ahead.waitedEnough = false;
        return Take::key;
    }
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
            ahead.reportDue = false;
            return column;
        }
    }
    return -1;
}
