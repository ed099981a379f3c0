/*
 * Switches a terminal between the modes it was found in and the editor's, derived from them. The
 * constructor's read fills the saved copy; if it fails, no later call changes the terminal. The
 * editor's modes are computed afresh from that copy, so adopting new ordinary modes also changes
 * what is set and compared afterwards.
 */
#include "terminal/session/terminalModes.h"

#include <algorithm>
#include <iterator>

termios editorModes(const termios& found) {
    termios modes = found;
    modes.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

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

bool TerminalModes::setEditorModes() const {
    const termios modes = editorModes(found_);
    // tcsetattr succeeds if even one change took hold; inEditorModes compares them all.
    return saved_ && tcsetattr(descriptor_, TCSANOW, &modes) == 0;
}

bool TerminalModes::inEditorModes() const {
    termios now{};
    if (!saved_ || tcgetattr(descriptor_, &now) != 0) {
        return false;
    }
    const termios editor = editorModes(found_);
    return now.c_iflag == editor.c_iflag && now.c_oflag == editor.c_oflag &&
           now.c_cflag == editor.c_cflag && now.c_lflag == editor.c_lflag &&
           std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(editor.c_cc));
}

void TerminalModes::restore() const {
    if (saved_) {
        (void)tcsetattr(descriptor_, TCSANOW, &found_);
    }
}

void TerminalModes::adoptOrdinary() {
    termios now{};
    // The editor's modes have ICANON cleared, so they are never adopted as those to restore.
    if (saved_ && tcgetattr(descriptor_, &now) == 0 && (now.c_lflag & ICANON) != 0) {
        found_ = now;
    }
}
