#ifndef INFIX_CALC_TERMINAL_SESSION_LINE_VIEWER_H
#define INFIX_CALC_TERMINAL_SESSION_LINE_VIEWER_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/screen/attributes.h"

// How the editor's caller would have the line shown, byte by byte: an
// attribute for each byte of the line (a character is shown as its last
// byte says; plain past the end of `attributes`), and a note to show beside
// the line in `noteAttribute` (none where it is empty).
struct EditedLineView {
    std::vector<Attribute> attributes;
    std::string note;
    Attribute noteAttribute;
};

// The caller's view of the line being edited, as a highlighter and a hint
// are: given the line's bytes as Enter would give them, the cursor before
// byte `cursor`, and what the terminal can show, it fills `view`, whose
// room is used again from call to call. The editor asks it each time it
// draws the line, and knows nothing of what the view means.
using LineViewer = std::function<void(std::string_view line, std::size_t cursor,
                                      const ShownAttributes& shows, EditedLineView& view)>;

#endif
