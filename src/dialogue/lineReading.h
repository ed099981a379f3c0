#ifndef INFIX_CALC_DIALOGUE_LINE_READING_H
#define INFIX_CALC_DIALOGUE_LINE_READING_H

#include <array>
#include <cstddef>
#include <functional>
#include <istream>
#include <string_view>

// The most characters of one input line that a turn uses.
constexpr std::size_t maxLineLength = 119;

// The line that the dialogue prints before each read; the line editor shows
// it again when it redraws the screen.
constexpr std::string_view promptLine = "Give me an infix arithmetic expression:";

// Room for the characters of one input line and its terminating NUL.
using LineBuffer = std::array<char, maxLineLength + 1>;

// How the read of one line went.
enum class ReadResult {
    line,       // a whole line, without its newline
    longLine,   // the first maxLineLength characters of a longer line; the rest is gone
    endOfInput, // no character was left to read
    readError,  // the input could not be read
};

// Where the dialogue gets its lines from: fills the buffer with one line
// (NUL-terminated) and says how the read went.
using LineSource = std::function<ReadResult(LineBuffer&)>;

// Reads one line of `in` into `buffer`. Of a line longer than maxLineLength
// characters the rest, up to and including its newline, is read and thrown
// away, so that memory stays bounded however long the line is.
ReadResult readLine(std::istream& in, LineBuffer& buffer);

// The lines of `in`, each read by readLine.
LineSource streamLines(std::istream& in);

#endif
