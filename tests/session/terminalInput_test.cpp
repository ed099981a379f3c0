#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "terminal/keys/key.h"
#include "terminal/keys/keyDecoder.h"
#include "terminal/keys/typeAhead.h"
#include "terminal/session/signalPipe.h"
#include "terminal/session/terminalInput.h"

namespace {

struct ReadCase {
    const char* what;
    std::string typed;
    // What reading everything there is gives (false once the end is read),
    // and whether room is left.
    bool readsAll;
    bool roomAfter;
    // What one more read gives then.
    bool readsAgain;
};

// A file as the terminal: select(2) finds it ready at once, and its end
// reads as a terminal that hung up would.
TEST(TerminalInput, ReadsUntilTheTypeAheadIsFullAndAFullOneIsNoReadError) {
    const ReadCase cases[] = {
        {"a few keys", "12", false, true, false},
        {"nothing", "", false, true, false},
        {"more than the type-ahead holds", std::string(maxTypeAhead + 100, '1'), true, false, true},
        {"a byte less than it holds", std::string(maxTypeAhead - 1, '1'), false, true, false},
    };
    for (const ReadCase& row : cases) {
        SCOPED_TRACE(row.what);
        std::FILE* const file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(row.typed.data(), 1, row.typed.size(), file), row.typed.size());
        ASSERT_EQ(std::fflush(file), 0);
        ASSERT_EQ(lseek(fileno(file), 0, SEEK_SET), 0);
        SignalPipe signals;
        TerminalInput input(fileno(file), signals);
        EXPECT_EQ(input.readWhatIsThere(), row.readsAll);
        EXPECT_EQ(input.hasRoom(), row.roomAfter);
        errno = 0;
        EXPECT_EQ(input.readTyped(), row.readsAgain);
        if (!row.readsAgain) {
            EXPECT_EQ(errno, EIO) << "an end of input reads as a hang-up";
        }
        Key key;
        if (!row.typed.empty()) {
            ASSERT_EQ(input.takeKey(key), Take::key);
            EXPECT_EQ(key.character, L'1');
        }
        std::fclose(file);
    }
}

// Whether thread `task` of this process sleeps in select(2) or poll(2), as
// Linux names where a thread sleeps (/proc's wchan); false where that
// cannot be read.
bool sleepsInAWait(long task) {
    std::ifstream wchan("/proc/self/task/" + std::to_string(task) + "/wchan");
    std::string where;
    wchan >> where;
    return where.find("select") != std::string::npos || where.find("poll") != std::string::npos;
}

// A signal that ends the program, sent while the editor waits for keys,
// ends the wait and is left to the editor; had the pipe not been told of
// the wait, the handler would end the program at once.
TEST(TerminalInput, ASignalThatEndsTheProgramWhileKeysAreWaitedForIsLeftToTheEditor) {
#ifndef __linux__
    GTEST_SKIP() << "where a thread sleeps is read from Linux's /proc";
#else
    std::array<int, 2> keys{};
    ASSERT_EQ(pipe(keys.data()), 0);
    SignalPipe signals;
    ASSERT_TRUE(signals.isOpen());
    TerminalInput input(keys[0], signals);
    const long waiter = syscall(SYS_gettid);
    bool sent = false;
    std::thread sender([&] {
        // Taken by the waiting thread, not by this one.
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &only, nullptr);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!sleepsInAWait(waiter) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        if (sleepsInAWait(waiter)) {
            sent = kill(getpid(), SIGTERM) == 0;
        } else {
            // The wait cannot be seen: a key ends it.
            EXPECT_EQ(write(keys[1], "1", 1), 1);
        }
    });
    const Wait wait = input.waitForKeys(-1);
    sender.join();
    close(keys[0]);
    close(keys[1]);
    if (!sent) {
        GTEST_SKIP() << "where the thread sleeps cannot be read here";
    }
    EXPECT_EQ(wait, Wait::signals);
    EXPECT_EQ(signals.collectCame(), std::uint64_t{1} << SIGTERM);
#endif
}

} // namespace
