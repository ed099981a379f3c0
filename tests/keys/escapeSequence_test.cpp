/*
 * Pins down where an escape sequence ends, if it does, in the bytes received so far. sequenceEnd
 * is given a string and answers with a shape (whole, incomplete or none), a kind and a length. The
 * first test compares these answers with a table, and the second cuts sequences short to show that
 * bytes beyond the view play no part.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "terminal/keys/escapeSequence.h"

namespace {

TEST(SequenceEnd, IsTheGrammarOfWhatTerminalsSend) {
    using Kind = SequenceKind;
    using Shape = SequenceShape;
    // The length counts from the first byte, with an extra leading Escape included (ESC ESC [ C is
    // 4) and what follows the sequence left out (ESC [ 1 ; 5 D x is 6). An incomplete sequence
    // counts the bytes so far, except that a string stops before a trailing Escape: ESC X 1 ESC
    // gives 3.
    const struct {
        std::string bytes;
        Shape shape;
        Kind kind;
        std::size_t length;
    } cases[] = {
        {"\x1b[A", Shape::whole, Kind::controlSequence, 3},
        {"\x1b[1;5Dx", Shape::whole, Kind::controlSequence, 6},
        {"\x1b[15~", Shape::whole, Kind::controlSequence, 5},
        {"\x1b[ q", Shape::whole, Kind::controlSequence, 4},
        // The ends of the ranges of parameter, intermediate and final bytes.
        {"\x1b[?25h", Shape::whole, Kind::controlSequence, 6},
        {"\x1b[0/~", Shape::whole, Kind::controlSequence, 5},
        {"\x1b[2@", Shape::whole, Kind::controlSequence, 4},
        {"\x1b[2$x", Shape::whole, Kind::controlSequence, 4},
        {"\x1b[;$x", Shape::whole, Kind::controlSequence, 5},
        {"\x1bOP", Shape::whole, Kind::singleShift, 3},
        {"\x1b[[A", Shape::whole, Kind::linuxFunction, 4},
        {"\x1b\x1b[C", Shape::whole, Kind::controlSequence, 4},
        {"\x1b\x1bOC", Shape::whole, Kind::singleShift, 4},
        {"\x1b]0;x\x07", Shape::whole, Kind::string, 6},
        {"\x1bP\x1b\\", Shape::whole, Kind::string, 4},
        {"\x1b", Shape::incomplete, Kind::controlSequence, 1},
        {"\x1b[", Shape::incomplete, Kind::controlSequence, 2},
        {"\x1b[1;5", Shape::incomplete, Kind::controlSequence, 5},
        {"\x1b[$", Shape::incomplete, Kind::controlSequence, 3},
        {"\x1bO", Shape::incomplete, Kind::singleShift, 2},
        {"\x1b[[", Shape::incomplete, Kind::linuxFunction, 3},
        {"\x1b\x1b", Shape::incomplete, Kind::controlSequence, 2},
        {"\x1b\x1b[1", Shape::incomplete, Kind::controlSequence, 4},
        {"\x1b]0;", Shape::incomplete, Kind::string, 4},
        // Up to the Escape that may begin its ST.
        {"\x1bX1\x1b", Shape::incomplete, Kind::string, 3},
        {"\x1b"
         "b",
         Shape::none, Kind::controlSequence, 0},
        {"\x1b\x7f", Shape::none, Kind::controlSequence, 0},
        {"\x1b[1\r", Shape::none, Kind::controlSequence, 0},
        {"\x1b[\x7f", Shape::none, Kind::controlSequence, 0},
        {"\x1b[ 1", Shape::none, Kind::controlSequence, 0},
        {"\x1b[[\x7f", Shape::none, Kind::controlSequence, 0},
        {"\x1b\x1b"
         "b",
         Shape::none, Kind::controlSequence, 0},
        {"\x1b\x1b]\x07", Shape::none, Kind::controlSequence, 0},
        {"\x1b]\x1b[", Shape::none, Kind::controlSequence, 0},
        {"\x1b]\x7f", Shape::none, Kind::controlSequence, 0},
        {"\x1b]\x07", Shape::whole, Kind::string, 3},
    };
    for (const auto& [bytes, shape, kind, length] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const SequenceEnd end = sequenceEnd(bytes);
        EXPECT_EQ(end.shape, shape);
        // With shape none there is no sequence to measure, so the kind and length in those rows
        // only fill the columns and are not compared.
        if (shape != Shape::none) {
            EXPECT_EQ(end.kind, kind);
            EXPECT_EQ(end.length, length);
        }
    }
}

TEST(SequenceEnd, LooksAtNoByteAfterThoseItIsGiven) {
    // The bytes that have come are a view into a larger buffer: what follows
    // them there has not come yet, and a sequence cut short is incomplete.
    const std::string_view buffer = "\x1b[1; A\x1b]1\x1b\\\x1b[[A";
    // Each pair is the offset at which a sequence starts and a bound on the cuts: ESC [ 1 ; space
    // A starts at 0 and has 6 bytes, so it is cut after 1 to 5 of them.
    for (const auto& [from, cuts] : {std::pair{0U, 6U}, std::pair{6U, 4U}, std::pair{11U, 3U}}) {
        for (std::size_t cut = 1; cut < cuts; ++cut) {
            SCOPED_TRACE(from + cut);
            // substr only narrows the view, so the rest of the sequence still lies right behind it
            // in memory, where a read past the end would pick it up.
            EXPECT_EQ(sequenceEnd(buffer.substr(from, cut)).shape, SequenceShape::incomplete);
        }
    }
}

} // namespace
