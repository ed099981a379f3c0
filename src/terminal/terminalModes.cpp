/*
 * Keeps the modes read at construction for restore(), which the destructor also calls; if that
 * read failed, nothing is written.
 */
#include "terminal/terminalModes.h"

TerminalModes::TerminalModes(int descriptor) : descriptor_(descriptor) {
    saved_ = tcgetattr(descriptor_, &found_) == 0;
}

TerminalModes::~TerminalModes() {
    restore();
}

bool TerminalModes::isSaved() const {
    return saved_;
}

const termios& TerminalModes::found() const {
    return found_;
}

void TerminalModes::restore() const {
    if (saved_) {
        (void)tcsetattr(descriptor_, TCSANOW, &found_);
    }
}

void TerminalModes::takeOrdinary() {
    termios now{};
    // Modes without ICANON are passed over, leaving found_ as it was.
    if (saved_ && tcgetattr(descriptor_, &now) == 0 && (now.c_lflag & ICANON) != 0) {
        found_ = now;
    }
}
