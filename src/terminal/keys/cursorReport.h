#ifndef INFIX_CALC_TERMINAL_KEYS_CURSOR_REPORT_H
#define INFIX_CALC_TERMINAL_KEYS_CURSOR_REPORT_H

#include <cstddef>
#include <string_view>

#include "terminal/keys/typeAhead.h"

// Whether `bytes` begin with the terminal's cursor position report (CPR:
// ESC [ row ; column R), the answer to ESC [ 6 n, or with what may still
// become one; the length of a whole one, and its column from 0.
enum class Report { none, partial, whole };
Report cursorReport(std::string_view bytes, std::size_t& length, int& column);
// The same, with the report's row from 0 in `row`.
Report cursorReport(std::string_view bytes, std::size_t& length, int& row, int& column);

// Cuts the first whole cursor position report out of the bytes kept,
// wherever it stands among keys: its column from 0, or -1 where there is
// none.
int cutCursorReport(TypeAhead& ahead);
// The same, with the report's row from 0 in `row` where there is one.
int cutCursorReport(TypeAhead& ahead, int& row);

#endif
