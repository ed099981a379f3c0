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
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "base/outputLine.h"
#include "descriptor/descriptorBuffer.h"

namespace {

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
        count = std::min(count, plan.takes[plan.calls++]);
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

TEST(DescriptorBuffer, WritesEveryByteOnceWhateverEachWriteTakes) {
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
            DescriptorBuffer buffer(ends[1]);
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

} // namespace
