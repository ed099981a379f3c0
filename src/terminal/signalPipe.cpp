#include "terminal/signalPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace {

// Where the handlers write: a signal handler can reach nothing but what
// lives for the whole program.
volatile sig_atomic_t signalWriteEnd = -1;

extern "C" void noteSignal(int number) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe holds enough to wake the editor; this one may be lost.
    (void)write(signalWriteEnd, &byte, 1);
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
    signalWriteEnd = writeEnd_;
    struct sigaction taking {};
    taking.sa_handler = noteSignal;
    // No SA_RESTART: a signal ends the wait for the terminal, which then
    // looks at the pipe.
    taking.sa_flags = 0;
    sigemptyset(&taking.sa_mask);
    for (const int number : numbers) {
        sigaddset(&taking.sa_mask, number);
    }
    for (std::size_t at = 0; at < numbers.size(); ++at) {
        sigaction(numbers[at], nullptr, &found_[at]);
        taken_[at] = found_[at].sa_handler != SIG_IGN;
        if (taken_[at]) {
            sigaction(numbers[at], &taking, nullptr);
        }
    }
}

SignalPipe::~SignalPipe() {
    if (!isOpen()) {
        return;
    }
    for (std::size_t at = 0; at < numbers.size(); ++at) {
        if (taken_[at]) {
            sigaction(numbers[at], &found_[at], nullptr);
        }
    }
    signalWriteEnd = -1;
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
    for (std::size_t at = 0; at < numbers.size(); ++at) {
        if (numbers[at] == number) {
            return taken_[at];
        }
    }
    return false;
}

std::uint64_t SignalPipe::takeCame() const {
    std::uint64_t came = 0;
    std::array<unsigned char, 64> bytes{};
    ssize_t got = 0;
    while ((got = read(readEnd_, bytes.data(), bytes.size())) > 0) {
        for (ssize_t at = 0; at < got; ++at) {
            const unsigned number = bytes[static_cast<std::size_t>(at)];
            if (number < 64) {
                came |= std::uint64_t{1} << number;
            }
        }
    }
    return came;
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
