/*
 * Moves the cursor and the mark of one line. Steps by character and the character search ring the
 * bell when the cursor is already at the edge they head for; the other motions report done even if
 * nothing moved.
 */
#include "terminal/core/motions.h"

#include <utility>

#include "terminal/core/characterSteps.h"
#include "terminal/core/words.h"

Step forwardChar(EditLine& line) {
    if (line.cursor >= line.text.size()) {
        return Step::ding;
    }
    line.cursor = nextCharacter(line.text, line.cursor);
    return Step::done;
}

Step backwardChar(EditLine& line) {
    if (line.cursor == 0) {
        return Step::ding;
    }
    line.cursor = previousCharacter(line.text, line.cursor);
    return Step::done;
}

Step forwardWordMotion(EditLine& line) {
    line.cursor = forwardWord(line.text, line.cursor);
    return Step::done;
}

Step backwardWordMotion(EditLine& line) {
    line.cursor = backwardWord(line.text, line.cursor);
    return Step::done;
}

Step beginningOfLine(EditLine& line) {
    line.cursor = 0;
    return Step::done;
}

Step endOfLine(EditLine& line) {
    line.cursor = line.text.size();
    return Step::done;
}

Step setMark(EditLine& line) {
    line.mark = line.cursor;
    return Step::done;
}

Step exchangePointAndMark(EditLine& line) {
    // Swapping makes the command its own inverse: run twice, it leaves both where they were.
    std::swap(line.cursor, line.mark);
    return Step::done;
}

// The character under the cursor is never a match: in "1+2+3" with the cursor on the first plus,
// searching forward for a plus gives 3. A character not found leaves the cursor in place without a
// bell.
Step searchCharacter(EditLine& line, wchar_t wanted, bool backward) {
    if (backward ? line.cursor == 0 : line.cursor >= line.text.size()) {
        return Step::ding;
    }
    if (backward) {
        const std::size_t found = line.text.rfind(wanted, line.cursor - 1);
        line.cursor = found == std::wstring::npos ? line.cursor : found;
    } else {
        const std::size_t found = line.text.find(wanted, line.cursor + 1);
        line.cursor = found == std::wstring::npos ? line.cursor : found;
    }
    return Step::done;
}
