#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "base/descriptorWrite.h"
#include "base/outputLine.h"
#include "descriptor/descriptorLines.h"
#include "descriptor/inputBuffer.h"
#include "descriptor/outputBuffer.h"

namespace {

extern "C" void ignoreAlarm(int /*signal*/) {}

// While it lives, SIGALRM arrives every 100 microseconds in the thread that
// made it and interrupts whatever system call that thread is blocked in
// (no SA_RESTART). Threads started meanwhile do not take the signal.
struct Interruptions {
    struct sigaction previous {};
    sigset_t alarm{};

    Interruptions() {
        struct sigaction action {};
        action.sa_handler = ignoreAlarm;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &previous);
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        const itimerval every{{0, 100}, {0, 100}};
        setitimer(ITIMER_REAL, &every, nullptr);
    }

    // Starts `work` on a thread of its own that never takes the signal.
    template <typename Work> std::thread spare(Work work) const {
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
        std::thread thread(work);
        pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
        return thread;
    }

    Interruptions(const Interruptions&) = delete;
    Interruptions& operator=(const Interruptions&) = delete;

    ~Interruptions() {
        const itimerval never{};
        setitimer(ITIMER_REAL, &never, nullptr);
        sigaction(SIGALRM, &previous, nullptr);
    }
};

std::string readAll(int descriptor) {
    std::string text;
    std::array<char, 4096> chunk{};
    while (true) {
        const ssize_t count = read(descriptor, chunk.data(), chunk.size());
        if (count > 0) {
            text.append(chunk.data(), static_cast<std::size_t>(count));
        } else if (count == 0 || errno == EIO) {
            return text; // EIO: the far side of a terminal has closed
        } else if (errno == EAGAIN) {
            pollfd ready{descriptor, POLLIN, 0};
            poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            return text + "<read failed>";
        }
    }
}

std::string manyLines() {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += std::to_string(i) + std::string(static_cast<std::size_t>(i % 200), 'x') + "\n";
    }
    return text;
}

// The calling thread's id, as /proc names it.
pid_t threadId() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Waits until `thread` of this process sleeps in the kernel, as a thread does
// that writes to a full pipe or reads an empty one, and in these tests does
// nowhere else. /proc is read with plain system calls: a memory allocation
// could wait for a lock that `thread` holds.
void waitUntilAsleep(pid_t thread) {
    std::array<char, 64> path{};
    std::snprintf(path.data(), path.size(), "/proc/self/task/%d/stat", static_cast<int>(thread));
    while (true) {
        std::array<char, 1024> stat{};
        const int file = open(path.data(), O_RDONLY);
        const ssize_t size = file < 0 ? -1 : read(file, stat.data(), stat.size() - 1);
        close(file);
        ASSERT_GT(size, 0) << path.data();
        // The state follows the thread's name, which stands in parentheses
        // and may hold parentheses itself.
        const char* const nameEnd = std::strrchr(stat.data(), ')');
        ASSERT_NE(nameEnd, nullptr);
        if (nameEnd[1] == ' ' && nameEnd[2] == 'S') {
            return;
        }
        sched_yield();
    }
}

// Writes to the pipe or terminal behind `descriptor` until it takes no more,
// and returns what it took.
std::string fillUp(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    std::string taken;
    const std::string filler(512, '#');
    while (true) {
        const ssize_t count = write(descriptor, filler.data(), filler.size());
        if (count > 0) {
            taken.append(static_cast<std::size_t>(count), '#');
        } else if (errno != EINTR) {
            break; // EAGAIN: full
        }
    }
    fcntl(descriptor, F_SETFL, flags);
    return taken;
}

// Writes `text` line by line to `writeEnd`, and returns what arrived at
// `readEnd`; closes both. The descriptor is full before the first line, and
// nothing is read before the writer has had to wait for room: then every
// further line meets a descriptor that a reader drains as the writer fills
// it, through the interruptions.
std::string throughDescriptors(const std::string& text, int writeEnd, int readEnd, bool& bad) {
    const std::string filler = fillUp(writeEnd);
    std::string arrived;
    {
        const Interruptions interruptions;
        const pid_t writer = threadId();
        std::thread reader = interruptions.spare([&] {
            waitUntilAsleep(writer);
            arrived = readAll(readEnd);
        });
        {
            OutputBuffer buffer(writeEnd);
            std::ostream out(&buffer);
            std::size_t start = 0;
            while (start < text.size()) {
                const std::size_t end = text.find('\n', start);
                writeLine(out, std::string_view(text).substr(start, end - start));
                start = end + 1;
            }
            bad = out.bad() || buffer.failed();
        }
        close(writeEnd);
        reader.join();
    }
    close(readEnd);
    if (arrived.compare(0, filler.size(), filler) != 0) {
        return "<the filler did not arrive first>" + arrived;
    }
    return arrived.substr(filler.size());
}

void setNonBlocking(int descriptor) {
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
}

constexpr std::size_t readingEnd = 0;
constexpr std::size_t writingEnd = 1;

// A pipe whose given end is non-blocking when asked for, as a parent may hand
// it over.
std::array<int, 2> openPipe(bool nonBlocking, std::size_t end) {
    std::array<int, 2> ends{-1, -1};
    if (pipe(ends.data()) == 0 && nonBlocking) {
        setNonBlocking(ends.at(end));
    }
    return ends;
}

// select(2) can wait only on descriptors below FD_SETSIZE. A non-blocking
// one at FD_SETSIZE that is not ready fails at once with EAGAIN, for a wait
// on it would mark a bit past the end of the descriptor set.
TEST(DescriptorWait, GivesUpOnADescriptorThatSelectCannotWaitOn) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max <= FD_SETSIZE) {
        GTEST_SKIP() << "no descriptor may be opened at FD_SETSIZE (RLIMIT_NOFILE)";
    }
    const rlimit before = limit;
    limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, FD_SETSIZE + 1);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    for (const std::size_t end : {writingEnd, readingEnd}) {
        SCOPED_TRACE(end == writingEnd ? "a full pipe written to" : "an empty pipe read");
        std::array<int, 2> ends = openPipe(true, end);
        ASSERT_GE(ends[1], 0);
        if (end == writingEnd) {
            (void)fillUp(ends[1]);
        }
        ASSERT_EQ(dup2(ends.at(end), FD_SETSIZE), FD_SETSIZE);
        if (end == writingEnd) {
            EXPECT_EQ(writeEvery(FD_SETSIZE, "1", 1), EAGAIN);
        } else {
            InputBuffer buffer(FD_SETSIZE);
            std::istream in(&buffer);
            EXPECT_EQ(in.get(), std::istream::traits_type::eof());
            EXPECT_EQ(buffer.error(), EAGAIN);
        }
        close(FD_SETSIZE);
        close(ends[0]);
        close(ends[1]);
    }
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
}

TEST(OutputBuffer, WritesEveryLineThroughInterruptionsAndAFullPipe) {
    const std::string text = manyLines();
    for (const bool nonBlocking : {false, true}) {
        SCOPED_TRACE(nonBlocking ? "non-blocking" : "blocking");
        const std::array<int, 2> ends = openPipe(nonBlocking, writingEnd);
        ASSERT_GE(ends[0], 0);
        bool bad = true;
        EXPECT_TRUE(throughDescriptors(text, ends[1], ends[0], bad) == text);
        EXPECT_FALSE(bad);
    }
}

// A terminal takes part of a write when its buffer is nearly full, where a
// pipe takes a short write whole or not at all.
TEST(OutputBuffer, WritesTheRestAfterAShortWrite) {
    int terminal = -1;
    int program = -1;
    ASSERT_EQ(openpty(&terminal, &program, nullptr, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(program, &raw);
    cfmakeraw(&raw); // the bytes as they are, newlines included
    tcsetattr(program, TCSANOW, &raw);
    setNonBlocking(program);
    const std::string text = manyLines();
    bool bad = true;
    EXPECT_TRUE(throughDescriptors(text, program, terminal, bad) == text);
    EXPECT_FALSE(bad);
}

TEST(InputBuffer, ReadsEveryLineThroughInterruptionsAndAnEmptyPipe) {
    const std::string text = manyLines();
    for (const bool nonBlocking : {false, true}) {
        SCOPED_TRACE(nonBlocking ? "non-blocking" : "blocking");
        const std::array<int, 2> ends = openPipe(nonBlocking, readingEnd);
        ASSERT_GE(ends[0], 0);
        std::string arrived;
        bool failed = true;
        {
            const Interruptions interruptions;
            const pid_t reader = threadId();
            std::thread writer = interruptions.spare([&] {
                // A few bytes at a time, each once the reader has found the
                // pipe empty and waits.
                for (std::size_t at = 0; at < text.size(); at += 5000) {
                    waitUntilAsleep(reader);
                    const std::string_view part = std::string_view(text).substr(at, 5000);
                    EXPECT_EQ(write(ends[1], part.data(), part.size()),
                              static_cast<ssize_t>(part.size()));
                }
                close(ends[1]);
            });
            InputBuffer buffer(ends[0]);
            std::istream in(&buffer);
            std::string line;
            while (std::getline(in, line)) {
                arrived += line + "\n";
            }
            failed = buffer.failed();
            readAll(ends[0]); // whatever a failed read left, so that the writer ends
            writer.join();
        }
        close(ends[0]);
        EXPECT_TRUE(arrived == text);
        EXPECT_FALSE(failed); // the end of the pipe is the end of the input
    }
}

// A line is out as soon as it is written, and in one write when it fits the
// buffer: a datagram socket keeps the writes apart.
TEST(OutputBuffer, SendsEachLineAtOnceInOneWrite) {
    std::array<int, 2> ends{};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends.data()), 0);
    OutputBuffer buffer(ends[0]);
    std::ostream out(&buffer);
    const auto received = [&ends] {
        std::string messages;
        std::array<char, 4096> message{};
        ssize_t size = 0;
        while ((size = recv(ends[1], message.data(), message.size(), MSG_DONTWAIT)) > 0) {
            messages += "<" + std::string(message.data(), static_cast<std::size_t>(size)) + ">";
        }
        return messages;
    };
    // Short lines, one longer than the stack's line (put together in the
    // buffer), and one longer than the buffer (written as it fills).
    for (const std::size_t length : std::initializer_list<std::size_t>{0, 100, 300, 1023}) {
        SCOPED_TRACE(length);
        const std::string line(length, 'x');
        writeLine(out, line);
        EXPECT_EQ(received(), "<" + line + "\n>");
    }
    const std::string longLine = std::string(1024, 'a') + std::string(1000, 'b');
    writeLine(out, longLine);
    EXPECT_EQ(received(), "<" + longLine.substr(0, 1024) + "><" + longLine.substr(1024) + "\n>");
    writeLine(out, "after");
    EXPECT_EQ(received(), "<after\n>");
    EXPECT_FALSE(out.bad());
    close(ends[0]);
    close(ends[1]);
}

TEST(DescriptorBuffer, FailsForGoodOnADescriptorThatCannotBeUsed) {
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe(ends.data()), 0);
    close(ends[0]);
    const auto previous = signal(SIGPIPE, SIG_IGN);
    // A pipe that nobody reads, for a short line and for one that is put
    // together in the buffer.
    for (const std::size_t length : std::initializer_list<std::size_t>{4, 300}) {
        SCOPED_TRACE(length);
        OutputBuffer buffer(ends[1]);
        std::ostream out(&buffer);
        writeLine(out, std::string(length, 'x'));
        EXPECT_TRUE(out.bad());
        EXPECT_TRUE(buffer.failed());
        EXPECT_EQ(buffer.error(), EPIPE);
    }
    signal(SIGPIPE, previous);
    close(ends[1]);

    InputBuffer closed(-1);
    std::istream in(&closed);
    std::string line;
    EXPECT_FALSE(std::getline(in, line));
    EXPECT_TRUE(closed.failed());
    EXPECT_EQ(closed.error(), EBADF);
}

// The lines of a descriptor: those it gives, then the end of the input, or a
// read error with the reason of the read that failed.
TEST(DescriptorLines, EndWithTheInputOrWithTheReasonOfAFailedRead) {
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe(ends.data()), 0);
    ASSERT_EQ(write(ends[1], "1+2\n3", 5), 5);
    close(ends[1]);
    const int folder = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const struct {
        const char* what;
        int descriptor;
        std::vector<LineRead> expected;
    } cases[] = {
        {"a pipe",
         ends[0],
         {{ReadResult::line, 0}, {ReadResult::line, 0}, {ReadResult::endOfInput, 0}}},
        {"a directory", folder, {{ReadResult::readError, EISDIR}}},
        {"no descriptor", -1, {{ReadResult::readError, EBADF}}},
    };
    for (const auto& [what, descriptor, expected] : cases) {
        SCOPED_TRACE(what);
        InputBuffer input(descriptor);
        std::istream in(&input);
        const LineSource lines = descriptorLines(in, input);
        LineBuffer line{};
        for (const LineRead& read : expected) {
            const LineRead got = lines(line);
            EXPECT_EQ(got.result, read.result);
            EXPECT_EQ(got.error, read.error);
        }
    }
    close(ends[0]);
    close(folder);
}

} // namespace
