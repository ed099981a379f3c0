#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "terminal/session/signalPipe.h"

namespace {

std::uint64_t bit(int number) {
    return std::uint64_t{1} << number;
}

TEST(SignalPipe, TakesTheSignalsThatCameAndAContinueTakesBackAStopBeforeIt) {
    SignalPipe signals;
    ASSERT_TRUE(signals.isOpen());
    signals.waitForKeys(true);
    EXPECT_EQ(signals.collectCame(), 0U);
    raise(SIGWINCH);
    pollfd ready{signals.descriptor(), POLLIN, 0};
    EXPECT_EQ(poll(&ready, 1, 0), 1);
    raise(SIGTSTP);
    raise(SIGCONT);
    EXPECT_EQ(signals.collectCame(), bit(SIGWINCH) | bit(SIGCONT));
    EXPECT_FALSE(signals.hasCome(SIGCONT)) << "once collected";
    EXPECT_EQ(poll(&ready, 1, 0), 0);
    raise(SIGCONT);
    raise(SIGTSTP);
    EXPECT_TRUE(signals.hasCome(SIGTSTP));
    EXPECT_EQ(signals.collectCame(), bit(SIGCONT) | bit(SIGTSTP));
    // While the editor waits for keys, a signal that ends the program is
    // left to it, each of them.
    std::uint64_t endings = 0;
    for (const int ending : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
        raise(ending);
        endings |= bit(ending);
    }
    EXPECT_EQ(signals.collectCame(), endings);
    signals.waitForKeys(false);
}

// The end that is waited on is drained without blocking, and is the
// program's own: closed on exec, so that no program it runs holds it.
TEST(SignalPipe, ItsEndIsReadWithoutBlockingAndClosedOnExec) {
    const SignalPipe signals;
    ASSERT_TRUE(signals.isOpen());
    EXPECT_NE(fcntl(signals.descriptor(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(signals.descriptor(), F_GETFD) & FD_CLOEXEC, 0);
}

// The handlers reach one pipe: a second one made while the first is open
// does not open, takes nothing, and its end leaves the first's handlers;
// once the first is gone, a new one opens.
TEST(SignalPipe, OpensOnlyWhileNoOtherIsOpen) {
    {
        SignalPipe first;
        ASSERT_TRUE(first.isOpen());
        {
            SignalPipe second;
            EXPECT_FALSE(second.isOpen());
            EXPECT_FALSE(second.takes(SIGWINCH));
        }
        first.waitForKeys(true);
        raise(SIGWINCH);
        EXPECT_EQ(first.collectCame(), bit(SIGWINCH));
        first.waitForKeys(false);
    }
    const SignalPipe after;
    EXPECT_TRUE(after.isOpen());
}

TEST(SignalPipe, LeavesASignalThatCameIgnoredAndPutsBackWhatItFound) {
    void (*const hangUp)(int) = std::signal(SIGHUP, SIG_IGN);
    void (*const trap)(int) = std::signal(SIGTRAP, SIG_IGN);
    void (*const realTime)(int) = std::signal(SIGRTMIN, SIG_IGN);
    {
        SignalPipe signals;
        ASSERT_TRUE(signals.isOpen());
        EXPECT_FALSE(signals.takes(SIGHUP));
        EXPECT_FALSE(signals.takes(SIGTRAP));
        EXPECT_TRUE(signals.takes(SIGTERM));
        EXPECT_TRUE(signals.takes(SIGUSR1));
        EXPECT_TRUE(signals.takes(SIGSYS));
        EXPECT_TRUE(signals.takes(SIGRTMAX));
        EXPECT_FALSE(signals.takes(SIGRTMIN));
        for (const int left : {SIGCHLD, SIGURG, SIGTTIN, SIGTTOU, SIGKILL, SIGSTOP}) {
            EXPECT_FALSE(signals.takes(left)) << left;
        }
        raise(SIGHUP);
        EXPECT_EQ(signals.collectCame(), 0U);
    }
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGWINCH, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    sigaction(SIGSYS, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    std::signal(SIGHUP, hangUp);
    sigaction(SIGRTMIN, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    std::signal(SIGTRAP, trap);
    std::signal(SIGRTMIN, realTime);
}

// What a child that sets the editor's mode on a pseudo-terminal and then
// meets a signal ends with: its status, whether the terminal is back in the
// modes kept, and what the terminal was sent.
struct Ending {
    int status = -1;
    bool modesBack = false;
    std::string sent;
};

// How the child meets the signal.
enum class Meets { raised, sent, fault, overflow };

// Where the handler found writes whose report it was given: the terminal's
// side, in the child. A handler can reach nothing else.
volatile sig_atomic_t reportTo = -1;

// Whether another process or the program itself sent the signal, rather
// than the processor raising it for an instruction.
bool wasSent(const siginfo_t& info) {
#ifdef SI_TKILL
    if (info.si_code == SI_TKILL) {
        return true;
    }
#endif
    return info.si_code == SI_USER || info.si_code == SI_QUEUE;
}

// Writes whether its report is the processor's own ('F', as a sanitizer
// needs it to tell the fault's address) or a signal sent ('S'), then exits
// with a status of its own, so that the test sees that the handler found
// before the pipe's was reached.
extern "C" void foundHandler(int number, siginfo_t* info, void* /*context*/) {
    const char origin = wasSent(*info) ? 'S' : 'F';
    // Nothing written is a report the test does not find.
    const ssize_t written = write(reportTo, &origin, 1);
    static_cast<void>(written);
    _exit(100 + number);
}

// A recursion that ends only where the stack does.
int deeper(int depth) {
    std::array<char, 1024> room{};
    volatile char* const first = room.data();
    *first = static_cast<char>(depth);
    if (depth < 0) {
        return 0;
    }
    return deeper(depth + 1) + *first;
}

// An instruction that faults with `number`.
void fault(int number) {
    if (number == SIGSEGV) {
        // A page that may not be touched.
        void* const page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
    } else if (number == SIGFPE) {
#if defined(__x86_64__) || defined(__i386__)
        // In the processor's own instruction, which the undefined behaviour
        // sanitizer cannot take first (and which x86 alone traps on).
        asm volatile("xorl %%ecx, %%ecx\n\tmovl $1, %%eax\n\tcltd\n\tidivl %%ecx"
                     :
                     :
                     : "eax", "ecx", "edx");
#endif
    } else if (number == SIGBUS) {
        // A page of a file past the file's end.
        std::FILE* const file = std::tmpfile();
        auto* const page = static_cast<volatile char*>(
            mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(file), 0));
        (void)*page;
    } else if (number == SIGILL) {
        __builtin_trap();
    }
}

Ending endedBy(int number, Meets meets, bool withHandler) {
    int terminal = -1;
    int side = -1;
    if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) {
        return {};
    }
    termios found{};
    tcgetattr(side, &found);
    int ready[2];
    if (pipe(ready) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (withHandler) {
            // On the alternate stack, as a sanitizer's is: after a stack
            // overflow it could run nowhere else.
            reportTo = side;
            struct sigaction taking {};
            taking.sa_sigaction = foundHandler;
            taking.sa_flags = SA_ONSTACK | SA_SIGINFO;
            sigemptyset(&taking.sa_mask);
            sigaction(number, &taking, nullptr);
        }
        SignalPipe signals;
        signals.keepTerminal(side, side, found);
        signals.keepRowsToLeave(2);
        termios editing = found;
        editing.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        tcsetattr(side, TCSANOW, &editing);
        if (meets == Meets::raised) {
            raise(number);
        } else if (meets == Meets::fault) {
            fault(number);
        } else if (meets == Meets::overflow) {
            (void)deeper(0);
        } else {
            if (write(ready[1], "r", 1) != 1) {
                _exit(1);
            }
            pause();
        }
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    if (meets == Meets::sent && read(ready[0], &byte, 1) == 1) {
        kill(child, number);
    }
    close(ready[0]);
    Ending ending;
    waitpid(child, &ending.status, 0);
    termios after{};
    tcgetattr(side, &after);
    ending.modesBack = (after.c_lflag & (ICANON | ECHO)) == (found.c_lflag & (ICANON | ECHO));
    close(side);
    std::array<char, 64> bytes{};
    const int flags = fcntl(terminal, F_GETFL);
    fcntl(terminal, F_SETFL, flags | O_NONBLOCK);
    for (ssize_t count = 0; (count = read(terminal, bytes.data(), bytes.size())) > 0;) {
        ending.sent.append(bytes.data(), static_cast<std::size_t>(count));
    }
    close(terminal);
    return ending;
}

int newlines(const std::string& sent) {
    return static_cast<int>(std::count(sent.begin(), sent.end(), '\n'));
}

TEST(SignalPipe, EndsTheProgramAtOnceWithTheModesPutBackWhenNotWaitingForKeys) {
    // SIGRTMIN and SIGRTMAX are known only as the program runs.
    for (const int number :
         {SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGPIPE, SIGIO, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX}) {
        SCOPED_TRACE(number);
        const Ending ending = endedBy(number, Meets::raised, false);
        ASSERT_TRUE(WIFSIGNALED(ending.status));
        EXPECT_EQ(WTERMSIG(ending.status), number);
        EXPECT_TRUE(ending.modesBack);
        EXPECT_EQ(newlines(ending.sent), 2) << ending.sent;
    }
}

struct FaultCase {
    int number;
    Meets meets;
};

class Faults : public testing::TestWithParam<FaultCase> {};

// The modes put back and the cursor past the line, then the handler that
// was there before: the default action, where none was set, or the
// program's own, with the processor's report of a fault.
TEST_P(Faults, PutTheTerminalBackAndGoToTheHandlerFound) {
    const FaultCase fault = GetParam();
    // Under the sanitizers some of these have their handler already, which
    // reports the fault and exits.
    struct sigaction found {};
    sigaction(fault.number, nullptr, &found);
    const bool sanitizerTakesIt = found.sa_handler != SIG_DFL;
    for (const bool withHandler : {false, true}) {
        SCOPED_TRACE(withHandler ? "a handler found" : "the default action");
        const Ending ending = endedBy(fault.number, fault.meets, withHandler);
        if (withHandler) {
            ASSERT_TRUE(WIFEXITED(ending.status)) << ending.status;
            EXPECT_EQ(WEXITSTATUS(ending.status), 100 + fault.number);
            // A fault is not raised again but left to happen again, so that
            // the handler found gets the processor's own report of it.
            const bool fromProcessor =
                fault.meets == Meets::fault || fault.meets == Meets::overflow;
            EXPECT_NE(ending.sent.find(fromProcessor ? 'F' : 'S'), std::string::npos)
                << ending.sent;
        } else if (sanitizerTakesIt) {
            ASSERT_TRUE(WIFEXITED(ending.status)) << ending.status;
            EXPECT_NE(WEXITSTATUS(ending.status), 0);
        } else {
            ASSERT_TRUE(WIFSIGNALED(ending.status)) << ending.status;
            EXPECT_EQ(WTERMSIG(ending.status), fault.number);
        }
        EXPECT_TRUE(ending.modesBack);
        EXPECT_EQ(newlines(ending.sent), 2) << ending.sent;
    }
}

// The signal and how it comes (SEGV_stack_overflow), as the test's name
// and as the case that --gtest_list_tests shows.
std::string caseName(const FaultCase& fault) {
    const char* const how[] = {"raised", "sent", "fault", "stack_overflow"};
    return std::string(sigabbrev_np(fault.number)) + "_" + how[static_cast<int>(fault.meets)];
}

void PrintTo(const FaultCase& fault, std::ostream* os) {
    *os << caseName(fault);
}

std::string faultName(const testing::TestParamInfo<FaultCase>& info) {
    return caseName(info.param);
}

const FaultCase faultCases[] = {
    {SIGSEGV, Meets::sent},   {SIGBUS, Meets::sent},      {SIGFPE, Meets::sent},
    {SIGILL, Meets::sent},    {SIGTRAP, Meets::sent},     {SIGSYS, Meets::sent},
    {SIGTRAP, Meets::raised}, {SIGSEGV, Meets::fault},    {SIGBUS, Meets::fault},
#if defined(__x86_64__) || defined(__i386__)
    {SIGFPE, Meets::fault},
#endif
    {SIGILL, Meets::fault},   {SIGSEGV, Meets::overflow},
};

INSTANTIATE_TEST_SUITE_P(SignalPipe, Faults, testing::ValuesIn(faultCases), faultName);

} // namespace
