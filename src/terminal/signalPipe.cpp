#include "terminal/signalPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// What the handler reaches: a signal handler can reach nothing but what
// lives for the whole program. The modes are written only with the signals
// blocked.
struct Shared {
    volatile sig_atomic_t wakeUp = -1; // the pipe's end to write to
    volatile sig_atomic_t waiting = 0; // the editor waits for keys
    std::array<volatile sig_atomic_t, SignalPipe::numbers.size()> came{};
    volatile sig_atomic_t terminal = -1;
    termios modes{};
};

Shared shared;

// Where `number` is in SignalPipe::numbers, or numbers.size().
std::size_t indexOf(int number) {
    std::size_t at = 0;
    while (at < SignalPipe::numbers.size() && SignalPipe::numbers[at] != number) {
        ++at;
    }
    return at;
}

bool endsTheProgram(int number) {
    return number == SIGHUP || number == SIGTERM || number == SIGINT || number == SIGQUIT;
}

// Ends the program by `number` now: only what may be done in a handler.
[[noreturn]] void endAtOnce(int number) {
    if (shared.terminal >= 0) {
        (void)tcsetattr(shared.terminal, TCSANOW, &shared.modes);
    }
    SignalPipe::actAsDefault(number, false);
    _exit(128 + number);
}

extern "C" void noteSignal(int number) {
    const int saved = errno;
    const std::size_t at = indexOf(number);
    if (at == SignalPipe::numbers.size() || (endsTheProgram(number) && shared.waiting == 0)) {
        endAtOnce(number);
    }
    shared.came[at] = 1;
    if (number == SIGCONT) {
        shared.came[indexOf(SIGTSTP)] = 0;
    }
    // A full pipe is enough to wake the editor.
    const char byte = 0;
    (void)write(shared.wakeUp, &byte, 1);
    errno = saved;
}

bool setFlags(int descriptor) {
    const int status = fcntl(descriptor, F_GETFL);
    return status >= 0 && fcntl(descriptor, F_SETFL, status | O_NONBLOCK) == 0 &&
           fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0;
}

int numberAt(std::size_t at) {
    return at < SignalPipe::numbers.size()
               ? SignalPipe::numbers[at]
               : SignalPipe::endingAtOnce[at - SignalPipe::numbers.size()];
}

// The signals of the handler, blocked while it runs and while the modes it
// reaches are written.
sigset_t handled() {
    sigset_t all;
    sigemptyset(&all);
    for (const int number : SignalPipe::numbers) {
        sigaddset(&all, number);
    }
    for (const int number : SignalPipe::endingAtOnce) {
        sigaddset(&all, number);
    }
    return all;
}

} // namespace

SignalPipe::SignalPipe() {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) {
        return;
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    if (!setFlags(readEnd_) || !setFlags(writeEnd_)) {
        close(readEnd_);
        close(writeEnd_);
        readEnd_ = writeEnd_ = -1;
        return;
    }
    shared.wakeUp = writeEnd_;
    struct sigaction taking {};
    taking.sa_handler = noteSignal;
    // No SA_RESTART, as the editor's reads and waits, and the stream
    // buffer's, go on by themselves after an interruption.
    taking.sa_flags = 0;
    taking.sa_mask = handled();
    for (std::size_t at = 0; at < count; ++at) {
        sigaction(numberAt(at), nullptr, &found_[at]);
        taken_[at] = found_[at].sa_handler != SIG_IGN;
        if (taken_[at]) {
            sigaction(numberAt(at), &taking, nullptr);
        }
    }
}

SignalPipe::~SignalPipe() {
    if (!isOpen()) {
        return;
    }
    for (std::size_t at = 0; at < count; ++at) {
        if (taken_[at]) {
            sigaction(numberAt(at), &found_[at], nullptr);
        }
    }
    shared.wakeUp = -1;
    shared.terminal = -1;
    close(readEnd_);
    close(writeEnd_);
}

bool SignalPipe::isOpen() const {
    return readEnd_ >= 0;
}

int SignalPipe::descriptor() const {
    return readEnd_;
}

bool SignalPipe::takes(int number) const {
    for (std::size_t at = 0; at < count; ++at) {
        if (numberAt(at) == number) {
            return taken_[at];
        }
    }
    return false;
}

std::uint64_t SignalPipe::takeCame() const {
    std::array<char, 64> bytes{};
    while (read(readEnd_, bytes.data(), bytes.size()) > 0) {
    }
    std::uint64_t came = 0;
    for (std::size_t at = 0; at < numbers.size(); ++at) {
        if (shared.came[at] != 0) {
            shared.came[at] = 0;
            came |= std::uint64_t{1} << numbers[at];
        }
    }
    return came;
}

bool SignalPipe::hasCome(int number) {
    const std::size_t at = indexOf(number);
    return at < numbers.size() && shared.came[at] != 0;
}

void SignalPipe::keepModes(int descriptor, const termios& modes) {
    const sigset_t all = handled();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &all, &before);
    shared.modes = modes;
    shared.terminal = descriptor;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void SignalPipe::waitForKeys(bool waiting) {
    shared.waiting = waiting ? 1 : 0;
}

void SignalPipe::actAsDefault(int number, bool toGroup) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    struct sigaction taking {};
    sigaction(number, &byDefault, &taking);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    sigset_t before;
    sigprocmask(SIG_UNBLOCK, &only, &before);
    // A signal to oneself cannot fail.
    (void)(toGroup ? kill(0, number) : raise(number));
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(number, &taking, nullptr);
}
