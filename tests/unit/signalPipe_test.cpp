/*
 * Raises real signals in the test's own process and checks the set that SignalPipe hands back, one
 * bit for each signal number. A second test looks at the signal handlers while a SignalPipe exists
 * and after it is gone. Deadly signals outside the wait for keys are raised in a forked child on a
 * pseudo-terminal, whose exit status and terminal modes the parent then reads.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "terminal/signalPipe.h"

namespace {

std::uint64_t bit(int number) {
    // The one is 64 bits wide before the shift, so `number` must stay below 64; signal 15 gives
    // 0x8000.
    return std::uint64_t{1} << number;
}

TEST(SignalPipe, TakesTheSignalsThatCameAndAContinueTakesBackAStopBeforeIt) {
    SignalPipe signals;
    ASSERT_TRUE(signals.isOpen());
    SignalPipe::waitForKeys(true);
    EXPECT_EQ(signals.takeCame(), 0U);
    raise(SIGWINCH);
    pollfd ready{signals.descriptor(), POLLIN, 0};
    EXPECT_EQ(poll(&ready, 1, 0), 1);
    raise(SIGTSTP);
    raise(SIGCONT);
    EXPECT_EQ(signals.takeCame(), bit(SIGWINCH) | bit(SIGCONT));
    // Taking the signals also empties the descriptor, so a poll that does not wait finds nothing
    // to read.
    EXPECT_EQ(poll(&ready, 1, 0), 0);
    raise(SIGCONT);
    raise(SIGTSTP);
    // Asking does not take: the stop is still in the set that the next line takes.
    EXPECT_TRUE(SignalPipe::hasCome(SIGTSTP));
    EXPECT_EQ(signals.takeCame(), bit(SIGCONT) | bit(SIGTSTP));
    // While the editor waits for keys, a signal that ends the program is
    // left to it.
    raise(SIGTERM);
    raise(SIGINT);
    EXPECT_EQ(signals.takeCame(), bit(SIGTERM) | bit(SIGINT));
    SignalPipe::waitForKeys(false);
}

TEST(SignalPipe, LeavesASignalThatCameIgnoredAndPutsBackWhatItFound) {
    void (*const hangUp)(int) = std::signal(SIGHUP, SIG_IGN);
    {
        SignalPipe signals;
        ASSERT_TRUE(signals.isOpen());
        EXPECT_FALSE(signals.takes(SIGHUP));
        EXPECT_TRUE(signals.takes(SIGTERM));
        EXPECT_TRUE(signals.takes(SIGUSR1));
        EXPECT_FALSE(signals.takes(SIGCHLD));
        raise(SIGHUP);
        EXPECT_EQ(signals.takeCame(), 0U);
    }
    // Read only after the block has destroyed `signals`; a null new action makes sigaction report
    // without changing anything.
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGWINCH, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    std::signal(SIGHUP, hangUp);
}

// What a child that takes `number` while it does not wait for keys ends
// with, and whether the terminal it had set to the editor's mode was put
// back in the modes kept.
struct Ending {
    int status;
    bool modesBack;
};

Ending endedBy(int number) {
    int terminal = -1;
    int side = -1;
    if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) {
        // A status of -1 does not count as death by a signal, so the caller's ASSERT_TRUE fails.
        return {-1, false};
    }
    termios found{};
    tcgetattr(side, &found);
    const pid_t child = fork();
    if (child == 0) {
        SignalPipe signals;
        SignalPipe::keepModes(side, found);
        termios editing = found;
        editing.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        tcsetattr(side, TCSANOW, &editing);
        raise(number);
        // Reached only if the signal did not end the child; the parent then sees a normal exit and
        // the test fails.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The parent kept its own `side` open, so the modes can still be read after the child is gone.
    termios after{};
    tcgetattr(side, &after);
    close(side);
    close(terminal);
    return {status, (after.c_lflag & (ICANON | ECHO)) == (found.c_lflag & (ICANON | ECHO))};
}

TEST(SignalPipe, EndsTheProgramAtOnceWithTheModesPutBackWhenNotWaitingForKeys) {
    for (const int number : {SIGTERM, SIGHUP, SIGUSR1, SIGALRM}) {
        SCOPED_TRACE(number);
        const Ending ending = endedBy(number);
        ASSERT_TRUE(WIFSIGNALED(ending.status));
        EXPECT_EQ(WTERMSIG(ending.status), number);
        EXPECT_TRUE(ending.modesBack);
    }
}

} // namespace
