#include "lines/streamLines.h"

#include <limits>

ReadResult readLine(std::istream& in, LineBuffer& buffer) {
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.bad()) {
        return ReadResult::readError;
    }
    if (!in.fail()) {
        // A last line without a newline is a line like any other.
        return ReadResult::line;
    }
    if (in.eof()) {
        return ReadResult::endOfInput;
    }
    // The buffer is full and the line goes on.
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return in.bad() ? ReadResult::readError : ReadResult::longLine;
}

LineSource streamLines(std::istream& in) {
    return [&in](LineBuffer& buffer) { return LineRead{readLine(in, buffer), 0}; };
}
