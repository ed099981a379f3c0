#include "terminal/session/signalPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "terminal/session/signalKinds.h"

namespace {

// Bytes kept for a handler to write, in room of their own.
struct LeaveEnd {
    std::array<char, 64> bytes{};
    std::size_t size = 0;

    void keep(std::string_view text) {
        size = text.copy(bytes.data(), bytes.size());
    }

    // Async-signal-safe. False where the output took less than all.
    [[nodiscard]] bool writeTo(int output) const {
        return size == 0 || write(output, bytes.data(), size) == static_cast<ssize_t>(size);
    }
};

// What the handlers reach: a signal handler can reach nothing but what
// lives for the whole program. The terminal and its modes are written only
// with the signals blocked, and the handlers found before any is taken.
struct Shared {
    volatile sig_atomic_t wakeUp = -1; // the pipe's end to write to
    volatile sig_atomic_t waiting = 0; // the editor waits for keys
    std::array<volatile sig_atomic_t, SignalPipe::numbers.size()> came{};
    volatile sig_atomic_t input = -1;
    volatile sig_atomic_t output = -1;
    volatile sig_atomic_t rowsToLeave = 0;
    // Written before and after those rows, as keepLeaveEnds keeps them.
    LeaveEnd beforeRows;
    LeaveEnd afterRows;
    termios modes{};
    // A SignalPipe is open: the handlers are its.
    bool open = false;
    // Both by signal number.
    std::array<bool, signalLimit> taken{};
    std::array<struct sigaction, signalLimit> found{};
    // The signals blocked while a handler runs and while what it reaches is
    // written: those taken through the pipe and those that end at once.
    sigset_t blocked{};
};

Shared shared;

// Where `number` is kept among the arrays by signal number.
std::size_t slot(int number) {
    return static_cast<std::size_t>(number);
}

// Whether the program may set a handler for `number`: a number the system
// has no signal for, and those the threads library keeps for itself (NPTL's
// below SIGRTMIN), are refused.
bool mayTake(int number, struct sigaction& found) {
    return sigaction(number, nullptr, &found) == 0;
}

// The terminal's modes as found, and the cursor on the row after the line
// being edited: only what may be done in a handler (tcsetattr and write are
// async-signal-safe), and only once.
void putTerminalBack() {
    if (shared.input >= 0) {
        (void)tcsetattr(shared.input, TCSANOW, &shared.modes);
    }
    const int rows = shared.rowsToLeave;
    shared.rowsToLeave = 0;
    if (rows <= 0 || shared.output < 0) {
        return;
    }
    // A terminal that takes nothing more gets nothing more.
    if (!shared.beforeRows.writeTo(shared.output)) {
        return;
    }
    for (int row = 0; row < rows; ++row) {
        if (write(shared.output, "\r\n", 2) != 2) {
            return;
        }
    }
    (void)shared.afterRows.writeTo(shared.output);
}

void raiseByDefault(int number, bool toGroup) {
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

// Ends the program by `number` now.
[[noreturn]] void endAtOnce(int number) {
    putTerminalBack();
    raiseByDefault(number, false);
    // Should the signal not have ended it.
    _exit(128 + number);
}

extern "C" void noteSignal(int number) {
    const int saved = errno;
    const std::size_t at = placeInThePipe(number);
    if (at == SignalPipe::numbers.size() || (endsTheProgram(number) && shared.waiting == 0)) {
        endAtOnce(number);
    }
    shared.came[at] = 1;
    if (number == SIGCONT) {
        shared.came[placeInThePipe(SIGTSTP)] = 0;
    }
    // A full pipe (EAGAIN) is enough to wake the editor.
    const char byte = 0;
    const ssize_t written = write(shared.wakeUp, &byte, 1);
    static_cast<void>(written);
    errno = saved;
}

// Whether another process sent the signal (kill, sigqueue, tkill), rather
// than the processor raising it for an instruction.
bool isSent(const siginfo_t& info) {
#ifdef SI_TKILL
    if (info.si_code == SI_TKILL) {
        return true;
    }
#endif
    return info.si_code == SI_USER || info.si_code == SI_QUEUE;
}

// A memory, arithmetic or instruction fault happens again when the
// instruction that caused it is run again; a trap (a breakpoint, a system
// call refused) is past once its handler returns.
bool happensAgain(int number, const siginfo_t& info) {
    return !isSent(info) &&
           (number == SIGSEGV || number == SIGBUS || number == SIGFPE || number == SIGILL);
}

extern "C" void passFaultOn(int number, siginfo_t* info, void* /*context*/) {
    const int saved = errno;
    putTerminalBack();
    sigaction(number, &shared.found[slot(number)], nullptr);
    if (!happensAgain(number, *info)) {
        // Blocked while this handler runs: it comes to the handler found
        // as soon as this one returns.
        (void)raise(number);
    }
    errno = saved;
}

bool setFlags(int descriptor) {
    const int status = fcntl(descriptor, F_GETFL);
    return status >= 0 && fcntl(descriptor, F_SETFL, status | O_NONBLOCK) == 0 &&
           fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0;
}

} // namespace

SignalPipe::SignalPipe() {
    std::array<int, 2> ends{};
    if (shared.open || pipe(ends.data()) != 0) {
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
    shared.open = true;
    shared.wakeUp = writeEnd_;
    struct sigaction noting {};
    noting.sa_handler = noteSignal;
    // No SA_RESTART, as the editor's reads and waits, and the stream
    // buffer's, go on by themselves after an interruption.
    noting.sa_flags = 0;
    noting.sa_mask = blockedWhileHandled();
    struct sigaction faulting {};
    faulting.sa_sigaction = passFaultOn;
    faulting.sa_flags = SA_SIGINFO | SA_ONSTACK;
    faulting.sa_mask = noting.sa_mask;
    shared.blocked = noting.sa_mask;
    for (int number = 1; number < signalLimit; ++number) {
        const bool handled = throughThePipe(number) || isFault(number) || endsAtOnce(number);
        shared.taken[slot(number)] = handled && mayTake(number, shared.found[slot(number)]) &&
                                     shared.found[slot(number)].sa_handler != SIG_IGN;
        if (shared.taken[slot(number)]) {
            sigaction(number, isFault(number) ? &faulting : &noting, nullptr);
        }
    }
}

SignalPipe::~SignalPipe() {
    if (!isOpen()) {
        return;
    }
    for (int number = 1; number < signalLimit; ++number) {
        if (shared.taken[slot(number)]) {
            sigaction(number, &shared.found[slot(number)], nullptr);
            shared.taken[slot(number)] = false;
        }
    }
    shared.wakeUp = -1;
    shared.input = shared.output = -1;
    shared.rowsToLeave = 0;
    shared.beforeRows.keep({});
    shared.afterRows.keep({});
    shared.open = false;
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
    return isOpen() && number > 0 && number < signalLimit && shared.taken[slot(number)];
}

// NOLINTBEGIN(readability-make-member-function-const,readability-convert-member-functions-to-static)
// These change what the handlers share, the process's state rather than the
// object's, which the checks cannot see: they are not const, so that a
// reader sees that they change something.
std::uint64_t SignalPipe::collectCame() {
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

bool SignalPipe::hasCome(int number) const {
    const std::size_t at = placeInThePipe(number);
    return isOpen() && at < numbers.size() && shared.came[at] != 0;
}

void SignalPipe::keepTerminal(int input, int output, const termios& modes) {
    if (!isOpen()) {
        return;
    }
    sigset_t before;
    sigprocmask(SIG_BLOCK, &shared.blocked, &before);
    shared.modes = modes;
    shared.input = input;
    shared.output = output;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void SignalPipe::keepRowsToLeave(int rows) {
    if (isOpen()) {
        shared.rowsToLeave = rows;
    }
}

void SignalPipe::keepLeaveEnds(std::string_view before, std::string_view after) {
    if (!isOpen()) {
        return;
    }
    sigset_t mask{};
    sigprocmask(SIG_BLOCK, &shared.blocked, &mask);
    shared.beforeRows.keep(before);
    shared.afterRows.keep(after);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
}

void SignalPipe::waitForKeys(bool waiting) {
    if (isOpen()) {
        shared.waiting = waiting ? 1 : 0;
    }
}

void SignalPipe::actAsDefault(int number, bool toGroup) {
    if (isOpen()) {
        raiseByDefault(number, toGroup);
    }
}

void SignalPipe::endBy(int number) {
    endAtOnce(number);
}
// NOLINTEND(readability-make-member-function-const,readability-convert-member-functions-to-static)
