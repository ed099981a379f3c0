/*
 * Moves bytes from the terminal into session.ahead. readWhatIsThere polls with waitForInput and
 * has readTyped do one read per round, so each read there follows a report of input.
 */
#include "terminal/session/terminalInput.h"

#include <sys/select.h>

#include <algorithm>
#include <cerrno>

Wait waitForInput(const EditorSession& session, int timeout, bool keysOnly) {
    const int terminal = session.terminal.input;
    const int signals = session.signals.descriptor();
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(terminal, &ready);
    if (!keysOnly) {
        FD_SET(signals, &ready);
    }
    // 1500 ms becomes 1 s and 500000 us; a negative timeout passes select a null pointer instead.
    timeval wait{timeout / 1000, static_cast<decltype(timeval::tv_usec)>(timeout % 1000) * 1000};
    const int count = select(std::max(terminal, signals) + 1, &ready, nullptr, nullptr,
                             timeout < 0 ? nullptr : &wait);
    // After an error the set says nothing reliable, so this comes before FD_ISSET.
    if (count < 0) {
        return errno == EINTR ? Wait::signals : Wait::failed;
    }
    // When both are ready signals win, and the keys stay unread for a later call.
    if (!keysOnly && FD_ISSET(signals, &ready)) {
        return Wait::signals;
    }
    return count == 0 ? Wait::nothing : Wait::input;
}

bool readTyped(EditorSession& session) {
    std::size_t room = 0;
    char* const into = roomFor(session.ahead, room);
    // A read of zero bytes would return 0 and pass for a hang-up below.
    if (room == 0) {
        return true;
    }
    const ssize_t count = read(session.terminal.input, into, room);
    if (count > 0) {
        received(session.ahead, static_cast<std::size_t>(count));
        return true;
    }
    if (count == 0) {
        errno = EIO;
        return false;
    }
    return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
}

bool readWhatIsThere(EditorSession& session) {
    while (true) {
        std::size_t room = 0;
        (void)roomFor(session.ahead, room);
        // With a full buffer readTyped succeeds without reading, so this loop would spin while
        // input waits.
        if (room == 0) {
            return true;
        }
        switch (waitForInput(session, 0, true)) {
        case Wait::input:
            if (!readTyped(session)) {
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
}
