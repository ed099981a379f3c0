/*
 * Drives readLine and runDialogue through in-memory streams, so failures can be set up without
 * real files or a terminal. The readLine cases drain a stream into a list of results and lines and
 * compare the whole list, which shows both how a line is cut and where the next read starts. The
 * runDialogue cases pass in their own line source and output-error function, then check the
 * status, the error stream and how far the dialogue got.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "lines/streamLines.h"

namespace {

struct Read {
    ReadResult result;
    std::string line;
};

std::vector<Read> readAll(const std::string& input) {
    std::istringstream in(input);
    std::vector<Read> reads;
    LineBuffer buffer{};
    while (true) {
        const ReadResult result = readLine(in, buffer);
        reads.push_back({result, std::string(buffer.data())});
        // The bound ends the loop at the eleventh read, so a readLine that never reported the end
        // would fail the comparison rather than hang the test.
        if (result == ReadResult::endOfInput || result == ReadResult::readError ||
            reads.size() > 10) {
            return reads;
        }
    }
}

// At the end of input the text is not compared: what readLine leaves in the buffer then is no part
// of these expectations.
bool operator==(const Read& a, const Read& b) {
    return a.result == b.result && (a.result == ReadResult::endOfInput || a.line == b.line);
}

void PrintTo(const Read& read, std::ostream* os) {
    *os << static_cast<int>(read.result) << ":" << testing::PrintToString(read.line);
}

TEST(ReadLine, TakesAtMost119CharactersOfEachLine) {
    // One character past 119 turns the result into longLine and the rest of that line is dropped:
    // 119 a's, b, newline, 2 reads as the a's, then 2. Exactly 119 is still a plain line, with or
    // without its newline.
    const std::string full(119, 'a');
    const auto end = Read{ReadResult::endOfInput, ""};
    const struct {
        std::string input;
        std::vector<Read> expected;
    } cases[] = {
        {"", {end}},
        {"\n", {{ReadResult::line, ""}, end}},
        {"1+2\n3\n", {{ReadResult::line, "1+2"}, {ReadResult::line, "3"}, end}},
        {"no newline", {{ReadResult::line, "no newline"}, end}},
        {"1+2\r\n", {{ReadResult::line, "1+2\r"}, end}},
        {full + "\n2\n", {{ReadResult::line, full}, {ReadResult::line, "2"}, end}},
        {full, {{ReadResult::line, full}, end}},
        {full + "b\n2\n", {{ReadResult::longLine, full}, {ReadResult::line, "2"}, end}},
        {full + std::string(100000, 'b') + "\n\n",
         {{ReadResult::longLine, full}, {ReadResult::line, ""}, end}},
        {full + "bbb", {{ReadResult::longLine, full}, end}},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input.substr(0, 20));
        EXPECT_EQ(readAll(input), expected);
    }
}

TEST(ReadLine, KeepsANulByteInTheBuffer) {
    std::istringstream in(std::string("a\0b\n", 4));
    LineBuffer buffer{};
    ASSERT_EQ(readLine(in, buffer), ReadResult::line);
    // The length is given because the text holds a NUL: built from the pointer alone, the string
    // would end after the a. The newline is not stored.
    EXPECT_EQ(std::string(buffer.data(), 4), std::string("a\0b\0", 4));
}

// The line on the error stream that says what `failed` and, for an error
// that is not 0, why: strerror's message, which each C library words its
// own way (glibc's "Input/output error" is musl's "I/O error").
std::string reasonLine(const char* failed, int error) {
    std::string line = std::string("infix-calc: ") + failed;
    if (error != 0) {
        line += std::string(": ") + std::strerror(error);
    }
    return line + "\n";
}

TEST(RunDialogue, StopsWithStatus1WhenOutputFailsAndSaysWhy) {
    for (const int error : {ENOSPC, EPIPE, 0}) {
        const std::string expected = reasonLine("standard output could not be written", error);
        SCOPED_TRACE(expected);
        std::istringstream in("1+1\n2+2\n");
        std::ostringstream out;
        out.setstate(std::ios::badbit);
        std::ostringstream err;
        int reads = 0;
        const LineSource source = [&](LineBuffer& buffer) {
            ++reads;
            return LineRead{readLine(in, buffer), 0};
        };
        const int reason = error;
        const OutputError outputError = [reason] { return reason; };
        EXPECT_EQ(runDialogue(source, out, outputError, err), 1);
        // Two lines are waiting, so a count of 1 shows that the dialogue stops at the first failed
        // output instead of reading on.
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(err.str(), expected);
    }
}

TEST(RunDialogue, StopsWithStatus1WhenInputFailsAndSaysWhy) {
    for (const int error : {EISDIR, EIO, EBADF, 0}) {
        const std::string expected = reasonLine("standard input could not be read", error);
        SCOPED_TRACE(expected);
        std::ostringstream out;
        std::ostringstream err;
        const int reason = error;
        const LineSource failing = [reason](LineBuffer&) {
            return LineRead{ReadResult::readError, reason};
        };
        // The output has not failed: its reason is not the one given.
        const OutputError notFailed = [] { return EPIPE; };
        EXPECT_EQ(runDialogue(failing, out, notFailed, err), 1);
        // The prompt is written once, before the failed read, and nothing follows it.
        EXPECT_EQ(out.str(), "\n\nGive me an infix arithmetic expression:\n");
        EXPECT_EQ(err.str(), expected);
    }
}

} // namespace
