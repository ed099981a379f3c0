#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <streambuf>
#include <string>

#include "base/outputLine.h"

namespace {

TEST(WriteLine, EndsEveryLineAndStopsOnAFailedStream) {
    std::ostringstream out;
    writeLine(out, "a", std::string_view("b"), "");
    writeLine(out);
    writeLine(out, std::string(300, 'x'), "y");
    EXPECT_EQ(out.str(), "ab\n\n" + std::string(300, 'x') + "y\n");
    out.setstate(std::ios::failbit);
    writeLine(out, "lost");
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(out.str(), "ab\n\n" + std::string(300, 'x') + "y\n");
}

// A stream buffer that takes at most `room` characters and can be told to
// fail its flush; it records what it took and how often it was flushed.
struct LimitedBuffer : std::streambuf {
    std::size_t room;
    bool syncFails;
    std::string taken;
    int syncs = 0;

    LimitedBuffer(std::size_t limit, bool failingSync) : room(limit), syncFails(failingSync) {}

    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()) || taken.size() >= room) {
            return traits_type::eof();
        }
        taken += traits_type::to_char_type(c);
        return c;
    }

    int sync() override {
        ++syncs;
        return syncFails ? -1 : 0;
    }
};

TEST(WriteLine, MarksTheStreamBadWhenTheBufferRefusesOrCannotFlush) {
    const struct {
        std::size_t room;
        bool syncFails;
        bool bad;
    } cases[] = {
        {100, false, false}, {3, false, false}, // just room for "ab" and the newline
        {2, false, true},                       // no room for the newline
        {1, false, true},                       // a piece cut short
        {100, true, true},
    };
    for (const auto& [room, syncFails, bad] : cases) {
        SCOPED_TRACE(testing::Message() << "room " << room << ", failing sync " << syncFails);
        LimitedBuffer buffer(room, syncFails);
        std::ostream out(&buffer);
        writeLine(out, "a", "b");
        EXPECT_EQ(out.bad(), bad);
        EXPECT_EQ(buffer.taken, std::string("ab\n").substr(0, room));
        if (!bad) {
            EXPECT_EQ(buffer.syncs, 1); // every line is flushed once
        }
    }
}

TEST(WriteLine, WritesNothingWithoutABuffer) {
    std::ostream out(nullptr);
    writeLine(out, "lost");
    EXPECT_TRUE(out.bad());
}

} // namespace
