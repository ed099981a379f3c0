#ifndef INFIX_CALC_TERMINAL_SESSION_ENTERED_LINE_H
#define INFIX_CALC_TERMINAL_SESSION_ENTERED_LINE_H

#include <string_view>

#include "lines/lineSource.h"
#include "terminal/core/editor.h"

// Puts the bytes of the line `text` that Enter took into `buffer`, cut
// after maxLineLength bytes (a long line), and keeps what was used of it in
// the history: a character cut through as the bytes of it that were used,
// each escaped. A character that the locale has no bytes for is in neither.
ReadResult deliverLine(Editor& editor, std::wstring_view text, LineBuffer& buffer);

#endif
