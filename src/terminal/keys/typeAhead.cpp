#include "terminal/keys/typeAhead.h"

#include <algorithm>
#include <cstring>

namespace {

// The buffer's first size, enough for what a person types between two
// lines and for any escape sequence whole.
constexpr std::size_t firstSize = 4096;

// Moves `position`, an index into the buffer, as taking out the bytes
// from `at` to `at + count` moves the byte there.
void moveBack(std::size_t& position, std::size_t at, std::size_t count) {
    if (position > at) {
        position = position - at <= count ? at : position - count;
    }
}

// Whether moving the `kept` bytes from `start` to the front of a buffer
// of `size` costs no more than a few times what was taken since the last
// move, so that moving stays linear in what is read: when more was taken
// than is kept, or an eighth of the buffer.
bool isWorthMoving(std::size_t start, std::size_t kept, std::size_t size) {
    return start > 0 && (start >= kept || start >= size / 8);
}

// Whether `kept` bytes fill half a buffer of `size` or more, and it may grow.
bool shouldGrow(std::size_t kept, std::size_t size) {
    return size < maxTypeAhead && kept >= size / 2;
}

} // namespace

std::string_view TypeAhead::pending() const {
    return {bytes_.data() + start_, end_ - start_};
}

char* TypeAhead::roomFor(std::size_t& room) {
    const std::size_t kept = end_ - start_;
    if (isWorthMoving(start_, kept, bytes_.size())) {
        std::memmove(bytes_.data(), bytes_.data() + start_, kept);
        signalsFrom_ = std::max(signalsFrom_, start_) - start_;
        reportsFrom_ = std::max(reportsFrom_, start_) - start_;
        start_ = 0;
        end_ = kept;
    }
    if (shouldGrow(end_ - start_, bytes_.size())) {
        bytes_.resize(std::min(maxTypeAhead, std::max(firstSize, 2 * bytes_.size())));
    }
    room = bytes_.size() - end_;
    return bytes_.data() + end_;
}

void TypeAhead::received(std::size_t count) {
    end_ += count;
    waitedEnough_ = false;
}

void TypeAhead::notePause(bool waitedOut) {
    if (waitedOut) {
        waitedEnough_ = true;
    }
}

bool TypeAhead::waitedEnough() const {
    return waitedEnough_;
}

void TypeAhead::consume(std::size_t count) {
    start_ += count;
    waitedEnough_ = false;
    afterCarriageReturn_ = false;
    sequenceChecked_ = 0;
}

void TypeAhead::noteEnter() {
    afterCarriageReturn_ = true;
}

bool TypeAhead::afterEnter() const {
    return afterCarriageReturn_;
}

bool TypeAhead::consumeLineFeedAfterEnter() {
    if (afterCarriageReturn_ && start_ < end_ && bytes_[start_] == '\n') {
        consume(1);
        return true;
    }
    afterCarriageReturn_ = false;
    return false;
}

void TypeAhead::cutOut(std::size_t offset, std::size_t count) {
    const std::size_t at = start_ + offset;
    char* const bytes = bytes_.data();
    std::copy(bytes + at + count, bytes + end_, bytes + at);
    end_ -= count;
    moveBack(signalsFrom_, at, count);
    // The bytes on either side of those taken out, now side by side, may
    // be a report.
    reportsFrom_ = start_;
    sequenceChecked_ = std::min(sequenceChecked_, offset);
}

std::size_t& TypeAhead::scanPosition(Scan what) {
    return what == Scan::signals ? signalsFrom_ : reportsFrom_;
}

std::size_t TypeAhead::scanFrom(Scan what) const {
    const std::size_t position = what == Scan::signals ? signalsFrom_ : reportsFrom_;
    return std::max(position, start_) - start_;
}

void TypeAhead::scannedTo(Scan what, std::size_t offset) {
    scanPosition(what) = start_ + offset;
}

std::size_t TypeAhead::sequenceChecked() const {
    return sequenceChecked_;
}

void TypeAhead::noteSequenceChecked(std::size_t length) {
    sequenceChecked_ = length;
}

std::size_t TypeAhead::bufferOffset() const {
    return start_;
}
