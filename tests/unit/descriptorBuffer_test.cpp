#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <istream>
#include <ostream>
#include <string>
#include <thread>

#include "base/outputLine.h"
#include "dialogue/descriptorBuffer.h"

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
        } else if (count == 0) {
            return text;
        } else if (errno == EAGAIN) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

// Writes `text` line by line into the write end of a pipe that a slow reader
// drains, with the write end blocking or not, and returns what arrived.
std::string throughPipe(const std::string& text, bool nonBlocking, bool& bad) {
    std::array<int, 2> ends{};
    EXPECT_EQ(pipe(ends.data()), 0);
    if (nonBlocking) {
        fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    }
    std::string arrived;
    {
        const Interruptions interruptions;
        std::thread reader = interruptions.spare([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let the pipe fill
            arrived = readAll(ends[0]);
        });
        {
            DescriptorBuffer buffer(ends[1]);
            std::ostream out(&buffer);
            std::size_t start = 0;
            while (start < text.size()) {
                const std::size_t end = text.find('\n', start);
                writeLine(out, std::string_view(text).substr(start, end - start));
                start = end + 1;
            }
            bad = out.bad() || buffer.failed();
        }
        close(ends[1]);
        reader.join();
    }
    close(ends[0]);
    return arrived;
}

TEST(DescriptorBuffer, WritesEveryLineThroughInterruptionsAndAFullPipe) {
    const std::string text = manyLines();
    for (const bool nonBlocking : {false, true}) {
        SCOPED_TRACE(nonBlocking ? "non-blocking" : "blocking");
        bool bad = true;
        EXPECT_EQ(throughPipe(text, nonBlocking, bad), text);
        EXPECT_FALSE(bad);
    }
}

TEST(DescriptorBuffer, ReadsEveryLineThroughInterruptionsAndAnEmptyPipe) {
    const std::string text = manyLines();
    for (const bool nonBlocking : {false, true}) {
        SCOPED_TRACE(nonBlocking ? "non-blocking" : "blocking");
        std::array<int, 2> ends{};
        ASSERT_EQ(pipe(ends.data()), 0);
        if (nonBlocking) {
            fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        }
        std::string arrived;
        bool failed = true;
        {
            const Interruptions interruptions;
            std::thread writer = interruptions.spare([&] {
                // A few bytes at a time, so that reads often find the pipe empty.
                for (std::size_t at = 0; at < text.size(); at += 5000) {
                    const std::string_view part = std::string_view(text).substr(at, 5000);
                    EXPECT_EQ(write(ends[1], part.data(), part.size()),
                              static_cast<ssize_t>(part.size()));
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                close(ends[1]);
            });
            DescriptorBuffer buffer(ends[0]);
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
        EXPECT_EQ(arrived, text);
        EXPECT_FALSE(failed); // the end of the pipe is the end of the input
    }
}

TEST(DescriptorBuffer, FailsForGoodOnADescriptorThatCannotBeUsed) {
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe(ends.data()), 0);
    close(ends[0]);
    const auto previous = signal(SIGPIPE, SIG_IGN);
    {
        DescriptorBuffer buffer(ends[1]); // a pipe that nobody reads
        std::ostream out(&buffer);
        writeLine(out, "lost");
        EXPECT_TRUE(out.bad());
        EXPECT_TRUE(buffer.failed());
    }
    signal(SIGPIPE, previous);
    close(ends[1]);

    DescriptorBuffer closed(-1);
    std::istream in(&closed);
    std::string line;
    EXPECT_FALSE(std::getline(in, line));
    EXPECT_TRUE(closed.failed());
}

} // namespace
