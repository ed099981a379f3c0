#ifndef INFIX_CALC_DIALOGUE_H
#define INFIX_CALC_DIALOGUE_H

#include <array>
#include <functional>
#include <istream>
#include <ostream>

// Room for the 119 characters of one input line and its terminating NUL.
using LineBuffer = std::array<char, 120>;

// How the read of one line went.
enum class ReadResult {
    line,       // a whole line, without its newline
    longLine,   // the first 119 characters of a longer line; the rest is gone
    endOfInput, // no character was left to read
    readError,  // the input could not be read
};

// Where the dialogue gets its lines from: fills the buffer with one line
// (NUL-terminated) and says how the read went.
using LineSource = std::function<ReadResult(LineBuffer&)>;

// Reads one line of `in` into `buffer`. Of a line longer than 119 characters
// the rest, up to and including its newline, is read and thrown away, so that
// memory stays bounded however long the line is.
ReadResult readLine(std::istream& in, LineBuffer& buffer);

// The lines of `in`, each read by readLine.
LineSource streamLines(std::istream& in);

// The dialogue: prompt, read a line, show its tokens, its postfix form and
// its value, and again, until the input ends. Returns the exit status: 0 at
// the end of the input, 1 when the input cannot be read or `out` cannot be
// written (each said in one line on `err`).
int runDialogue(const LineSource& source, std::ostream& out, std::ostream& err);

// The dialogue over the lines of `in`.
int runDialogue(std::istream& in, std::ostream& out, std::ostream& err);

#endif
