#ifndef INFIX_CALC_LINES_LINE_SOURCE_H
#define INFIX_CALC_LINES_LINE_SOURCE_H

#include <array>
#include <cstddef>
#include <functional>

// The most characters of one input line that a turn uses.
constexpr std::size_t maxLineLength = 119;

// Room for the characters of one input line and its terminating NUL.
using LineBuffer = std::array<char, maxLineLength + 1>;

// How the read of one line went.
enum class ReadResult {
    line,       // a whole line, without its newline
    longLine,   // the first maxLineLength characters of a longer line; the rest is gone
    endOfInput, // no character was left to read
    readError,  // the input could not be read
};

// How the read of one line went and, for a read error, why: the errno value
// of the call that failed, or 0 where nothing says.
struct LineRead {
    ReadResult result;
    int error;
};

// Where the dialogue gets its lines from: fills the buffer with one line
// (NUL-terminated) and says how the read went.
using LineSource = std::function<LineRead(LineBuffer&)>;

#endif
