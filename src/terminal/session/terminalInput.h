#ifndef INFIX_CALC_TERMINAL_SESSION_TERMINAL_INPUT_H
#define INFIX_CALC_TERMINAL_SESSION_TERMINAL_INPUT_H

#include <termios.h>

#include "terminal/keys/key.h"
#include "terminal/keys/keyDecoder.h"
#include "terminal/keys/signalCharacters.h"
#include "terminal/keys/typeAhead.h"
#include "terminal/session/signalPipe.h"

// What a wait for the terminal ended with: keys, a signal (or an
// interruption that may be one), nothing in the time given, a failure.
enum class Wait { input, signals, nothing, failed };

// The terminal as the editor reads it: its descriptor beside the signal
// pipe's, the bytes typed ahead, the terminal's interrupt, quit and suspend
// characters, and the waits for keys.
class TerminalInput {
public:
    TerminalInput(int input, SignalPipe& signals);

    [[nodiscard]] int descriptor() const;

    // Takes the interrupt, quit and suspend characters of the modes `found`
    // (c_cc[VINTR], [VQUIT], [VSUSP]).
    void useSignalCharacters(const termios& found);

    // Waits up to `timeout` milliseconds (-1: without end) for keys, and for
    // signals unless `keysOnly`. One select(2) on both: poll(2) reports
    // POLLNVAL for a terminal on macOS. While the terminal is not to be read
    // further (readsOn), keys are not waited for.
    [[nodiscard]] Wait waitFor(int timeout, bool keysOnly = false) const;
    // Waits as waitFor does, for signals alone: keys typed meanwhile stay
    // in the terminal.
    [[nodiscard]] Wait waitForSignals(int timeout) const;
    // Waits for keys as waitFor does, with the signal pipe told that the
    // editor waits for them, and notes the pause among the bytes typed
    // ahead.
    [[nodiscard]] Wait waitForKeys(int timeout);

    // Reads one byte into the bytes typed ahead, in a read that the
    // terminal is known to answer at once: a byte a read, so that nothing is
    // read past a byte that may hand the terminal on (readsOn), as readline
    // reads. False, with errno set, when it cannot be read: a terminal that
    // hangs up reads no end of file in the editor's mode (Ctrl-D is a key),
    // and that is EIO. With the bytes typed ahead full, or a byte there that
    // may hand the terminal on, it reads nothing, and that is no failure:
    // the terminal keeps the rest.
    bool readTyped();
    // Reads everything the terminal holds now, byte after byte, until it
    // holds no more, the bytes typed ahead are full, or the last byte read
    // may hand the terminal on; false as for readTyped.
    bool readWhatIsThere();
    // Whether the bytes typed ahead have room for more.
    [[nodiscard]] bool hasRoom();
    // Whether the terminal may be read past the bytes typed ahead: not past
    // a Ctrl-D, quit or suspend character not yet taken (::readsOn).
    [[nodiscard]] bool readsOn() const;

    // The next key typed ahead, as takeKey gives it.
    Take takeKey(Key& key, LoneEscape lone);
    // The next of the signal characters typed ahead, and what was typed
    // before it dropped, as flushToSignalCharacter does.
    SignalCharacter flushToSignalCharacter();
    // The cursor's column from a report among the bytes typed ahead, cut out
    // of them, or -1; its row in `row` where there is one.
    int cutCursorReport(int& row);

private:
    [[nodiscard]] Wait waitOn(int timeout, bool keys, bool withSignals) const;

    SignalPipe& signals_;
    int input_;
    TypeAhead ahead_;
    SignalCharacters signalCharacters_{};
};

#endif
