#ifndef INFIX_CALC_LINES_STREAM_LINES_H
#define INFIX_CALC_LINES_STREAM_LINES_H

#include <istream>

#include "lines/lineSource.h"

// Reads one line of `in` into `buffer`. Of a line longer than maxLineLength
// characters the rest, up to and including its newline, is read and thrown
// away, so that memory stays bounded however long the line is.
ReadResult readLine(std::istream& in, LineBuffer& buffer);

// The lines of `in`, each read by readLine. A stream says nothing of why it
// could not be read: its read errors come without a reason (0).
LineSource streamLines(std::istream& in);

#endif
