#ifndef INFIX_CALC_TERMINAL_SESSION_SIGNAL_PIPE_H
#define INFIX_CALC_TERMINAL_SESSION_SIGNAL_PIPE_H

#include <termios.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <string_view>

#include "terminal/session/alternateStack.h"

// The signals that the line editor takes itself while it has the terminal.
// Their handler notes which signal came and wakes the editor through a pipe
// (the self-pipe) whose other end it waits on beside the terminal, so that
// what a signal means is done in the editor's own time: the window's width
// changed, the program was continued, is to stop, or is to end. A signal
// that ends the program while the editor is not waiting for keys (a turn is
// being printed, perhaps to a terminal that takes nothing) ends it at once,
// in the handler, with the terminal's modes put back and the cursor past
// the line first; so does every other signal whose default is to end the
// program (SIGPIPE, SIGUSR1, SIGALRM, SIGIO, the real-time signals from
// SIGRTMIN to SIGRTMAX...), since it would leave the terminal in the
// editor's mode. Those are every signal number the system has, less the
// ones ignored, stopping or continuing by default, those that
// cannot be caught and those the threads library keeps for itself.
//
// A fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS) puts the
// terminal back the same way and then goes to the handler that was there
// before, so that a sanitizer's report or the default action (a core dump)
// comes as it would have: a fault of an instruction happens again when the
// handler returns, a signal sent by a process is sent again.
//
// A signal that came ignored stays ignored (nohup leaves SIGHUP so, and a
// shell without job control SIGINT and SIGQUIT for a job in the background).
// The handler reaches only what lives for the whole program, so there is
// one SignalPipe at a time: one made while another is open does not open.
// One that did not open takes nothing and does nothing.
class SignalPipe {
public:
    // Opens the pipe and takes the signals, unless another SignalPipe is
    // open; check isOpen().
    SignalPipe();
    // Puts back the handlers found and closes the pipe.
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;
    SignalPipe(SignalPipe&&) = delete;
    SignalPipe& operator=(SignalPipe&&) = delete;

    [[nodiscard]] bool isOpen() const;
    // The end of the pipe to wait on for signals that came.
    [[nodiscard]] int descriptor() const;
    // Whether `number` is one the pipe takes (it did not come ignored).
    [[nodiscard]] bool takes(int number) const;
    // The signals that came since the last call, as a set of bits
    // (1 << number). A SIGCONT takes back a SIGTSTP that came before it, as
    // the system does with a stop still pending.
    [[nodiscard]] std::uint64_t collectCame();
    // Whether `number` has come since the last collectCame, which it leaves
    // for collectCame to collect.
    [[nodiscard]] bool hasCome(int number) const;

    // The terminal to put back when a signal ends the program at once: the
    // modes to set on `input`, and where to write the line's ends.
    void keepTerminal(int input, int output, const termios& modes);
    // How many rows the cursor goes down (carriage return and line feed
    // each) to the row after the line being edited, before a signal ends
    // the program at once; 0 when no line is shown.
    void keepRowsToLeave(int rows);
    // What is written around those rows where there are any: `before`
    // first (what ends an attribute), `after` on the row after the line
    // (what clears a note there). Each is cut to the room kept for it.
    void keepLeaveEnds(std::string_view before, std::string_view after);
    // Says whether the editor waits for keys, and sees to a signal that
    // ends the program itself.
    void waitForKeys(bool waiting);

    // Does to the program what `number` does by default, and takes the
    // signal again if the program is still there after it: a signal that
    // ends the program ends it with the status its caller expects; a stop
    // signal stops it, sent to the whole process group if `toGroup` (as the
    // terminal sends it), otherwise to the program alone.
    void actAsDefault(int number, bool toGroup);

    // Ends the program by `number` now, as a signal that ends it at once
    // does: the terminal's modes kept put back, the cursor taken down the
    // rows kept, then the signal's default action, or exit status 128 plus
    // `number` should that not end it.
    [[noreturn]] void endBy(int number);

    // The signals taken through the pipe.
    static constexpr std::array<int, 7> numbers{SIGHUP,  SIGTERM, SIGINT,  SIGQUIT,
                                                SIGTSTP, SIGCONT, SIGWINCH};
    // Those of the signals taken through the pipe that end the program: left
    // to the editor while it waits for keys, and ended at once otherwise.
    static constexpr std::array<int, 4> endings{SIGHUP, SIGTERM, SIGINT, SIGQUIT};
    // The faults, put back and passed on to the handler found.
    static constexpr std::array<int, 6> faults{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

private:
    // Where the faults are taken, should the program's stack be used up.
    AlternateStack stack_;
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

#endif
