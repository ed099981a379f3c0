/*
 * Times a run by the last change noted: once `quiet` has passed it no longer holds, yet what it
 * held stays until end().
 */
#include "terminal/session/resizeRun.h"

#include <algorithm>

bool ResizeRun::came(Clock::time_point now, int columns) {
    if (!holds(now)) {
        return true;
    }
    // The first change held starts the minimum anew, as neither begin() nor end() resets it.
    narrowest_ = held_ ? std::min(narrowest_, columns) : columns;
    held_ = true;
    last_ = now;
    return false;
}

// Leaves unsure_ alone, since beginRun may set it just before this call.
void ResizeRun::begin(Clock::time_point now) {
    running_ = true;
    held_ = false;
    last_ = now;
}

bool ResizeRun::holds(Clock::time_point now) const {
    return running_ && now - last_ < quiet;
}

bool ResizeRun::held() const {
    return held_;
}

int ResizeRun::narrowest() const {
    return narrowest_;
}

int ResizeRun::millisecondsLeft(Clock::time_point now) const {
    if (!holds(now)) {
        return -1;
    }
    // Rounded up, so that a wait does not end early: 0.4 ms left gives 1.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(last_ + quiet - now);
    return std::max(static_cast<int>(left.count()), 1);
}

void ResizeRun::noteUnsure() {
    unsure_ = true;
}

bool ResizeRun::unsure() const {
    return unsure_;
}

void ResizeRun::end() {
    running_ = false;
    held_ = false;
    unsure_ = false;
}
