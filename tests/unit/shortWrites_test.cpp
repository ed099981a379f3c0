// A descriptor may take less of a write than it was given: a terminal whose
// buffer is nearly full takes what fits, down to one byte. Which sizes a real
// descriptor takes cannot be chosen, so this program puts its own write(2)
// in front of the C library's, and for one descriptor takes as many bytes of
// each call as a test says.

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/descriptorWrite.h"
#include "base/outputLine.h"
#include "descriptor/outputBuffer.h"

namespace {

// What a write may take instead of bytes: an interruption by a signal
// before anything was written, or nothing at all without an error.
constexpr std::size_t interrupted = SIZE_MAX;
constexpr std::size_t nothing = SIZE_MAX - 1;

// The descriptor whose writes are cut short, and how many bytes each of its
// next writes takes; once those are used up, its writes take everything.
struct ShortWrites {
    int descriptor = -1;
    std::vector<std::size_t> takes;
    std::size_t calls = 0;
};

ShortWrites& shortWrites() {
    static ShortWrites plan;
    return plan;
}

} // namespace

extern "C" ssize_t write(int descriptor, const void* bytes, std::size_t count) {
    ShortWrites& plan = shortWrites();
    if (descriptor == plan.descriptor && plan.calls < plan.takes.size()) {
        const std::size_t takes = plan.takes[plan.calls++];
        if (takes == interrupted) {
            errno = EINTR;
            return -1;
        }
        if (takes == nothing) {
            return 0;
        }
        count = std::min(count, takes);
        // A call that succeeds may leave any value in errno: a short write
        // must be told by its count alone.
        errno = EBADF;
    }
    return syscall(SYS_write, descriptor, bytes, count);
}

namespace {

std::string readAll(int descriptor) {
    std::string text;
    std::array<char, 4096> chunk{};
    ssize_t count = 0;
    while ((count = read(descriptor, chunk.data(), chunk.size())) > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return text;
}

TEST(OutputBuffer, WritesEveryByteOnceWhateverEachWriteTakes) {
    // A short line goes out from where it stands, one of 300 characters
    // through the buffer, one of 3000 in pieces larger than the buffer.
    const std::string lines[] = {"3+4", std::string(300, 'a'), std::string(3000, 'b')};
    std::string expected;
    for (const std::string& line : lines) {
        expected += line + "\n";
    }
    const struct {
        const char* what;
        std::vector<std::size_t> takes;
    } cases[] = {
        {"the first write takes one byte", {1}},
        {"every write takes one byte", std::vector<std::size_t>(expected.size(), 1)},
        {"every write takes two bytes", std::vector<std::size_t>(expected.size(), 2)},
        {"each line's first write takes all but its last byte", {3, 1, 300, 1}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        std::array<int, 2> ends{};
        ASSERT_EQ(pipe(ends.data()), 0); // the pipe holds it all: no reader needed
        shortWrites() = ShortWrites{ends[1], row.takes};
        bool bad = true;
        {
            OutputBuffer buffer(ends[1]);
            std::ostream out(&buffer);
            for (const std::string& line : lines) {
                writeLine(out, line);
            }
            bad = out.bad() || buffer.failed();
        }
        shortWrites() = ShortWrites{};
        close(ends[1]);
        EXPECT_EQ(readAll(ends[0]), expected);
        EXPECT_FALSE(bad);
        close(ends[0]);
    }
}

TEST(WriteEvery, WritesEveryByteThroughShortWritesAndInterruptions) {
    const std::string text = "12+3\n" + std::string(500, 'x');
    const struct {
        const char* what;
        std::vector<std::size_t> takes;
        int result;
        std::string written;
    } cases[] = {
        {"at once", {}, 0, text},
        {"a byte a write", std::vector<std::size_t>(text.size(), 1), 0, text},
        {"interrupted first, then in two writes", {interrupted, 3}, 0, text},
        {"interrupted in the middle", {7, interrupted, interrupted, 1}, 0, text},
        // Nothing taken is a failure without a reason, and no more is written.
        {"nothing taken after some", {4, nothing}, -1, text.substr(0, 4)},
    };
    for (const auto& [what, takes, result, written] : cases) {
        SCOPED_TRACE(what);
        std::array<int, 2> ends{};
        ASSERT_EQ(pipe(ends.data()), 0); // the pipe holds it all: no reader needed
        shortWrites() = ShortWrites{ends[1], takes};
        const int got = writeEvery(ends[1], text.data(), text.size());
        shortWrites() = ShortWrites{};
        close(ends[1]);
        EXPECT_EQ(got, result);
        EXPECT_EQ(readAll(ends[0]), written);
        close(ends[0]);
    }
}

TEST(WriteEvery, GivesTheReasonOfAFailedWrite) {
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe(ends.data()), 0);
    close(ends[0]);
    // A pipe that nobody reads, with SIGPIPE ignored as a caller may leave it.
    void (*const found)(int) = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(writeEvery(ends[1], "1", 1), EPIPE);
    std::signal(SIGPIPE, found);
    close(ends[1]);
    EXPECT_EQ(writeEvery(ends[1], "1", 1), EBADF);
}

} // namespace
