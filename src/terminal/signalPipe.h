#ifndef INFIX_CALC_TERMINAL_SIGNAL_PIPE_H
#define INFIX_CALC_TERMINAL_SIGNAL_PIPE_H

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdint>

// The signals that the line editor takes itself while it has the terminal.
// Their handlers only write the signal's number into a pipe (the self-pipe)
// whose other end the editor polls beside the terminal, so that what a
// signal means is done in the editor's own time: the window's width
// changed, the program was continued, is to stop, or is to end.
//
// A signal that came ignored stays ignored (nohup leaves SIGHUP so, and a
// shell without job control SIGINT and SIGQUIT for a job in the background).
// One SignalPipe at a time; the handlers write to the newest.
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
    // (1 << number).
    [[nodiscard]] std::uint64_t takeCame() const;

    // Does to the program what `number` does by default, and takes the
    // signal again if the program is still there after it: a signal that
    // ends the program ends it with the status its caller expects; SIGTSTP
    // stops it, sent to the whole process group if `toGroup` (as the
    // terminal sends it), otherwise to the program alone.
    static void actAsDefault(int number, bool toGroup);

    // The signals taken.
    static constexpr std::array<int, 7> numbers{SIGHUP,  SIGTERM, SIGINT,  SIGQUIT,
                                                SIGTSTP, SIGCONT, SIGWINCH};

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
    std::array<bool, numbers.size()> taken_{};
    std::array<struct sigaction, numbers.size()> found_{};
};

#endif
