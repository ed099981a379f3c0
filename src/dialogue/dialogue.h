#ifndef INFIX_CALC_DIALOGUE_DIALOGUE_H
#define INFIX_CALC_DIALOGUE_DIALOGUE_H

#include <istream>
#include <ostream>
#include <string_view>

#include "dialogue/failure.h"
#include "lines/lineSource.h"

// The line that the dialogue prints before each read; the line editor shows
// it again when it draws the screen anew.
constexpr std::string_view promptLine = "Give me an infix arithmetic expression:";

// The dialogue: prompt, read a line, show its tokens, its postfix form and
// its value, and again, until the input ends. Returns the exit status: 0 at
// the end of the input, 1 when the input cannot be read or `out` cannot be
// written, each said in one line on `err` with the system's reason where
// there is one ("infix-calc: standard input could not be read: Is a
// directory").
int runDialogue(const LineSource& source, std::ostream& out, const OutputError& outputError,
                std::ostream& err);

// The dialogue over the lines of `in`; streams give no reason for a failure.
int runDialogue(std::istream& in, std::ostream& out, std::ostream& err);

#endif
