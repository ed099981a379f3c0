#include "terminal/keys/typeAhead.h"

#include <algorithm>
#include <cstring>

#include "terminal/keys/keyDecoder.h"

namespace {

// The buffer's first size, enough for what a person types between two
// lines and for any escape sequence whole.
constexpr std::size_t firstSize = 4096;

// Moves the bytes kept to the front of the buffer.
void moveToFront(TypeAhead& ahead) {
    const std::size_t kept = ahead.end - ahead.start;
    std::memmove(ahead.bytes.data(), ahead.bytes.data() + ahead.start, kept);
    ahead.signalsFrom = std::max(ahead.signalsFrom, ahead.start) - ahead.start;
    ahead.reportsFrom = std::max(ahead.reportsFrom, ahead.start) - ahead.start;
    ahead.start = 0;
    ahead.end = kept;
}

// Whether moving the bytes kept costs no more than a few times what was
// taken since the last move, so that moving stays linear in what is read:
// when more was taken than is kept, or an eighth of the buffer.
bool isWorthMoving(const TypeAhead& ahead) {
    return ahead.start > 0 &&
           (ahead.start >= ahead.end - ahead.start || ahead.start >= ahead.bytes.size() / 8);
}

// Whether the bytes kept fill half the buffer or more, and it may grow.
bool shouldGrow(const TypeAhead& ahead) {
    return ahead.bytes.size() < maxTypeAhead && ahead.end - ahead.start >= ahead.bytes.size() / 2;
}

// Moves `position`, an index into the buffer, as taking out the bytes
// from `at` to `at + count` moves the byte there.
void moveBack(std::size_t& position, std::size_t at, std::size_t count) {
    if (position > at) {
        position = position - at <= count ? at : position - count;
    }
}

} // namespace

std::string_view pending(const TypeAhead& ahead) {
    return {ahead.bytes.data() + ahead.start, ahead.end - ahead.start};
}

void take(TypeAhead& ahead, std::size_t count) {
    ahead.start += count;
    ahead.waitedEnough = false;
    ahead.sequenceChecked = 0;
}

void takeOut(TypeAhead& ahead, std::size_t at, std::size_t count) {
    char* const bytes = ahead.bytes.data();
    std::copy(bytes + at + count, bytes + ahead.end, bytes + at);
    ahead.end -= count;
    moveBack(ahead.signalsFrom, at, count);
    // The bytes on either side of those taken out, now side by side, may
    // be a report.
    ahead.reportsFrom = ahead.start;
    ahead.sequenceChecked = std::min(ahead.sequenceChecked, at - ahead.start);
}

char* roomFor(TypeAhead& ahead, std::size_t& room) {
    if (isWorthMoving(ahead)) {
        moveToFront(ahead);
    }
    if (shouldGrow(ahead)) {
        ahead.bytes.resize(std::min(maxTypeAhead, std::max(firstSize, 2 * ahead.bytes.size())));
    }
    room = ahead.bytes.size() - ahead.end;
    return ahead.bytes.data() + ahead.end;
}

void received(TypeAhead& ahead, std::size_t count) {
    ahead.end += count;
    // More has come: what begins the bytes may now be whole.
    ahead.waitedEnough = false;
}
