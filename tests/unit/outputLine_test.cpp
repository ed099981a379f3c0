#include <gtest/gtest.h>

#include <sstream>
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

} // namespace
