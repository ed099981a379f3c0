#ifndef INFIX_CALC_TERMINAL_SIGNAL_PIPE_H
#define INFIX_CALC_TERMINAL_SIGNAL_PIPE_H

#include <termios.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdint>

// The signals that the line editor takes itself while it has the terminal.
// Their handler notes which signal came and wakes the editor through a pipe
// (the self-pipe) whose other end it polls beside the terminal, so that
// what a signal means is done in the editor's own time: the window's width
// changed, the program was continued, is to stop, or is to end. A signal
// that ends the program while the editor is not waiting for keys (a turn is
// being printed, perhaps to a terminal that takes nothing) ends it at once,
// in the handler, with the terminal's modes put back first; so do the other
// signals whose default is to end the program, since they would leave the
// terminal in the editor's mode.
//
// A signal that came ignored stays ignored (nohup leaves SIGHUP so, and a
// shell without job control SIGINT and SIGQUIT for a job in the background).
// One SignalPipe at a time.
class SignalPipe {
public:
    // Opens the pipe and takes the signals; check isOpen().
    SignalPipe();
    // Puts back the handlers found and closes the pipe.
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;
    SignalPipe(SignalPipe&&) = delete;
    SignalPipe& operator=(SignalPipe&&) = delete;

    [[nodiscard]] bool isOpen() const;
    // The end of the pipe to poll for signals that came.
    [[nodiscard]] int descriptor() const;
    // Whether `number` is one the pipe takes (it did not come ignored).
    [[nodiscard]] bool takes(int number) const;
    // The signals that came since the last call, as a set of bits
    // (1 << number). A SIGCONT takes back a SIGTSTP that came before it, as
    // the system does with a stop still pending.
    [[nodiscard]] std::uint64_t takeCame() const;

    // Whether `number` has come since the last takeCame, which it leaves for
    // takeCame to take.
    [[nodiscard]] static bool hasCome(int number);

    // The modes to put back on the terminal `descriptor` when a signal ends
    // the program at once.
    static void keepModes(int descriptor, const termios& modes);
    // Says whether the editor waits for keys, and sees to a signal that
    // ends the program itself.
    static void waitForKeys(bool waiting);

    // Does to the program what `number` does by default, and takes the
    // signal again if the program is still there after it: a signal that
    // ends the program ends it with the status its caller expects; SIGTSTP
    // stops it, sent to the whole process group if `toGroup` (as the
    // terminal sends it), otherwise to the program alone.
    static void actAsDefault(int number, bool toGroup);

    // The signals taken through the pipe, and the others that end the
    // program at once.
    static constexpr std::array<int, 7> numbers{SIGHUP,  SIGTERM, SIGINT,  SIGQUIT,
                                                SIGTSTP, SIGCONT, SIGWINCH};
    static constexpr std::array<int, 8> endingAtOnce{SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                                     SIGPROF, SIGXCPU, SIGXFSZ, SIGABRT};

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
    static constexpr std::size_t count = numbers.size() + endingAtOnce.size();
    std::array<bool, count> taken_{};
    std::array<struct sigaction, count> found_{};
};

#endif
