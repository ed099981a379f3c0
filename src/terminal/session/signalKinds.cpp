#include "terminal/session/signalKinds.h"

#include <algorithm>
#include <array>

#include "terminal/session/signalPipe.h"

namespace {

// Whether the default action of `number` is to be ignored, to stop or to
// continue the program, or it cannot be caught: every other signal ends the
// program by default (terminating it, or with a core dump), the real-time
// ones too.
bool leavesTheProgramByDefault(int number) {
    static constexpr std::array leaving {
        // Ignored by default, stopping and continuing, and uncatchable.
        SIGCHLD, SIGURG, SIGWINCH, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU, SIGSTOP, SIGKILL,
#if defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__) ||   \
    defined(__DragonFly__)
            // The BSDs ignore SIGIO by default, where System V and Linux end.
            SIGIO,
#endif
        // Those of some systems alone, all ignored by default.
#ifdef SIGINFO
            SIGINFO,
#endif
#ifdef SIGTHR
            SIGTHR,
#endif
#ifdef SIGLIBRT
            SIGLIBRT,
#endif
#ifdef SIGLWP
            SIGLWP,
#endif
#ifdef SIGWAITING
            SIGWAITING,
#endif
#ifdef SIGCANCEL
            SIGCANCEL,
#endif
#ifdef SIGFREEZE
            SIGFREEZE, SIGTHAW,
#endif
    };
    return std::find(leaving.begin(), leaving.end(), number) != leaving.end();
}

} // namespace

std::size_t placeInThePipe(int number) {
    std::size_t at = 0;
    while (at < SignalPipe::numbers.size() && SignalPipe::numbers[at] != number) {
        ++at;
    }
    return at;
}

bool throughThePipe(int number) {
    return placeInThePipe(number) < SignalPipe::numbers.size();
}

bool isFault(int number) {
    const auto& faults = SignalPipe::faults;
    return std::find(faults.begin(), faults.end(), number) != faults.end();
}

bool endsTheProgram(int number) {
    const auto& endings = SignalPipe::endings;
    return std::find(endings.begin(), endings.end(), number) != endings.end();
}

bool endsAtOnce(int number) {
    return !leavesTheProgramByDefault(number) && !throughThePipe(number) && !isFault(number);
}

sigset_t blockedWhileHandled() {
    sigset_t all;
    sigemptyset(&all);
    for (int number = 1; number < signalLimit; ++number) {
        if (throughThePipe(number) || endsAtOnce(number)) {
            sigaddset(&all, number);
        }
    }
    return all;
}
