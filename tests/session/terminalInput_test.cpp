#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <termios.h>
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
            ASSERT_EQ(input.takeKey(key, LoneEscape::metaPrefix), Take::key);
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

// A file as the terminal, holding `typed`; closed at the end.
class TypedFile {
public:
    explicit TypedFile(const std::string& typed) : file_(std::tmpfile()) {
        if (file_ != nullptr) {
            (void)std::fwrite(typed.data(), 1, typed.size(), file_);
            (void)std::fflush(file_);
            (void)lseek(fileno(file_), 0, SEEK_SET);
        }
    }
    ~TypedFile() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    TypedFile(const TypedFile&) = delete;
    TypedFile& operator=(const TypedFile&) = delete;
    TypedFile(TypedFile&&) = delete;
    TypedFile& operator=(TypedFile&&) = delete;

    [[nodiscard]] bool isOpen() const {
        return file_ != nullptr;
    }
    [[nodiscard]] int descriptor() const {
        return fileno(file_);
    }
    // How many bytes were read of it.
    [[nodiscard]] off_t read() const {
        return lseek(descriptor(), 0, SEEK_CUR);
    }

private:
    std::FILE* file_;
};

termios withSignalCharacters(cc_t interrupt, cc_t quit, cc_t suspend) {
    termios modes{};
    modes.c_cc[VINTR] = interrupt;
    modes.c_cc[VQUIT] = quit;
    modes.c_cc[VSUSP] = suspend;
    return modes;
}

struct LastReadCase {
    const char* what;
    std::string typed;
    termios modes;
    // How much reading everything there is reads, and how much once the keys
    // of that were taken.
    off_t readFirst;
    off_t readThen;
};

TEST(TerminalInput, ReadsNothingPastAByteThatMayHandTheTerminalOnUntilItIsTaken) {
    const termios ctrlKeys = withSignalCharacters(0x03, 0x1c, 0x1a);
    const termios otherKeys = withSignalCharacters(0x07, 0x02, 0x0f);
    const termios noKeys = withSignalCharacters(_POSIX_VDISABLE, _POSIX_VDISABLE, _POSIX_VDISABLE);
    const std::string disabled(1, static_cast<char>(_POSIX_VDISABLE));
    const LastReadCase cases[] = {
        {"Ctrl-D", "12\x04XY", ctrlKeys, 3, 5},
        {"Ctrl-D first", "\x04XY", ctrlKeys, 1, 3},
        {"Ctrl-D, whatever the signal characters", "1\x04X", noKeys, 2, 3},
        {"the quit character",
         "1\x1c"
         "2",
         ctrlKeys, 2, 3},
        {"the suspend character",
         "1\x1a"
         "2",
         ctrlKeys, 2, 3},
        {"the quit and suspend characters set by stty",
         "1\x02"
         "2\x0f"
         "3\x1c\x1a",
         otherKeys, 2, 4},
        {"the interrupt character reads on",
         "1\x03"
         "2",
         ctrlKeys, 3, 3},
        {"a signal character turned off is none", "1" + disabled + "2", noKeys, 3, 3},
    };
    for (const LastReadCase& row : cases) {
        SCOPED_TRACE(row.what);
        const TypedFile file(row.typed);
        ASSERT_TRUE(file.isOpen());
        SignalPipe signals;
        TerminalInput input(file.descriptor(), signals);
        input.useSignalCharacters(row.modes);
        (void)input.readWhatIsThere();
        EXPECT_EQ(file.read(), row.readFirst);
        // A file is always ready: while the terminal is not to be read on,
        // it is not waited for.
        const bool held = row.readFirst < static_cast<off_t>(row.typed.size());
        EXPECT_EQ(input.waitFor(0, true), held ? Wait::nothing : Wait::input);
        Key key;
        while (input.flushToSignalCharacter() != SignalCharacter::none ||
               input.takeKey(key, LoneEscape::metaPrefix) == Take::key) {
        }
        (void)input.readWhatIsThere();
        EXPECT_EQ(file.read(), row.readThen);
    }
}

TEST(TerminalInput, ReadsAByteARead) {
    const TypedFile file("12");
    ASSERT_TRUE(file.isOpen());
    SignalPipe signals;
    TerminalInput input(file.descriptor(), signals);
    EXPECT_TRUE(input.readTyped());
    EXPECT_EQ(file.read(), 1);
}

} // namespace
