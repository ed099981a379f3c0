#ifndef INFIX_CALC_BASE_OUTPUT_LINE_H
#define INFIX_CALC_BASE_OUTPUT_LINE_H

#include <initializer_list>
#include <ostream>
#include <string_view>

// Writes one output line: the pieces one after another, then a newline, then
// a flush, so that a program at the other end of a pipe sees each line as
// soon as it is printed. With no pieces the line is empty. A failed write
// sets badbit on `out`; once `out` has failed, nothing more is written.
void writeLine(std::ostream& out, std::initializer_list<std::string_view> pieces = {});

// The same for pieces given one by one: anything that converts to
// std::string_view.
template <typename... Pieces> void writeLine(std::ostream& out, const Pieces&... pieces) {
    writeLine(out, {std::string_view(pieces)...});
}

#endif
