/*
 * Waits for the terminal and the signal pipe in one select, and moves bytes from the terminal into
 * those typed ahead, where keys, signal characters and cursor reports are then found. The waits
 * all go through waitOn and the reads through readTyped, which counts on a wait having just
 * reported input. readsOn holds back both.
 */
#include "terminal/session/terminalInput.h"

#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "terminal/keys/cursorReport.h"

TerminalInput::TerminalInput(int input, SignalPipe& signals) : signals_(signals), input_(input) {}

int TerminalInput::descriptor() const {
    return input_;
}

void TerminalInput::useSignalCharacters(const termios& found) {
    signalCharacters_ = {static_cast<unsigned char>(found.c_cc[VINTR]),
                         static_cast<unsigned char>(found.c_cc[VQUIT]),
                         static_cast<unsigned char>(found.c_cc[VSUSP])};
}

Wait TerminalInput::waitFor(int timeout, bool keysOnly) const {
    return waitOn(timeout, readsOn(), !keysOnly);
}

Wait TerminalInput::waitForSignals(int timeout) const {
    return waitOn(timeout, false, true);
}

Wait TerminalInput::waitOn(int timeout, bool keys, bool withSignals) const {
    const int signals = signals_.descriptor();
    fd_set ready;
    FD_ZERO(&ready);
    if (keys) {
        FD_SET(input_, &ready);
    }
    if (withSignals) {
        FD_SET(signals, &ready);
    }
    // 1500 ms becomes 1 s and 500000 microseconds; a negative timeout passes a null pointer below,
    // and select waits without end.
    timeval wait{timeout / 1000, static_cast<decltype(timeval::tv_usec)>(timeout % 1000) * 1000};
    const int count = select(std::max(input_, signals) + 1, &ready, nullptr, nullptr,
                             timeout < 0 ? nullptr : &wait);
    if (count < 0) {
        return errno == EINTR ? Wait::signals : Wait::failed;
    }
    // Signals go first when both are ready; the keys stay in the terminal for the next wait.
    if (withSignals && FD_ISSET(signals, &ready)) {
        return Wait::signals;
    }
    return keys && FD_ISSET(input_, &ready) ? Wait::input : Wait::nothing;
}

Wait TerminalInput::waitForKeys(int timeout) {
    signals_.waitForKeys(true);
    const Wait wait = waitFor(timeout);
    signals_.waitForKeys(false);
    // Only a wait that ran out is a pause, not one that a signal cut short.
    ahead_.notePause(wait == Wait::nothing);
    return wait;
}

bool TerminalInput::readTyped() {
    std::size_t room = 0;
    char* const into = ahead_.roomFor(room);
    if (room == 0 || !readsOn()) {
        return true;
    }
    const ssize_t count = read(input_, into, 1);
    if (count > 0) {
        ahead_.received(static_cast<std::size_t>(count));
        return true;
    }
    if (count == 0) {
        // An end of file sets no errno, and the caller is promised one.
        errno = EIO;
        return false;
    }
    // True here with nothing read: an interrupted or empty read is only to be tried again.
    return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
}

bool TerminalInput::readWhatIsThere() {
    while (hasRoom() && readsOn()) {
        // Keys only, since nothing here drains the signal pipe: a byte waiting in it would be
        // reported on every round, and the loop would not end.
        switch (waitFor(0, true)) {
        case Wait::input:
            if (!readTyped()) {
                return false;
            }
            break;
        case Wait::signals:
            // Interrupted: the terminal is looked at again.
            break;
        case Wait::nothing:
            return true;
        case Wait::failed:
            return false;
        }
    }
    return true;
}

bool TerminalInput::readsOn() const {
    // The :: reaches the free function, which this method's own name hides.
    return ::readsOn(ahead_, signalCharacters_);
}

bool TerminalInput::hasRoom() {
    std::size_t room = 0;
    (void)ahead_.roomFor(room);
    return room > 0;
}

Take TerminalInput::takeKey(Key& key, LoneEscape lone) {
    return ::takeKey(ahead_, key, lone);
}

SignalCharacter TerminalInput::flushToSignalCharacter() {
    return ::flushToSignalCharacter(ahead_, signalCharacters_);
}

int TerminalInput::cutCursorReport(int& row) {
    return ::cutCursorReport(ahead_, row);
}
