/*
 * Takes stretches of the line out into the kill ring and puts them back. A kill command finds the
 * far end of its stretch and calls killText with the cursor first, so that the order of the two
 * ends tells the direction. As deleteText leaves the cursor alone, the backward kills set it
 * themselves. killCount, raised here and zeroed by applyCommandKey after a key that killed
 * nothing, decides whether the next text joins the last slot.
 */
#include "terminal/core/kills.h"

#include "terminal/core/editor.h"
#include "terminal/core/words.h"

namespace {

// rl_kill_text: the text between `from` (where the cursor was) and `to`
// leaves the line for the kill ring; a kill of nothing still counts as one.
void killText(Editor& editor, std::size_t from, std::size_t to) {
    if (from != to) {
        EditLine& line = editor.line;
        const std::size_t start = std::min(from, to);
        // Copied before deleteText removes it. In 12+34, from 2 to 5 is a forward kill of +34;
        // from 5 to 2 is the same text killed backward.
        std::wstring text = line.text.substr(start, std::max(from, to) - start);
        deleteText(line, from, to);
        keepKilled(editor.killRing, std::move(text), from < to, editor.killCount != 0);
    }
    ++editor.killCount;
}

} // namespace

Step killLine(Editor& editor) {
    EditLine& line = editor.line;
    // At the end of the line killText is not called, so killCount stays as it was and the run of
    // kills ends.
    if (line.cursor != line.text.size()) {
        killText(editor, line.cursor, line.text.size());
    }
    line.mark = line.cursor;
    return Step::done;
}

Step backwardKillLine(Editor& editor) {
    EditLine& line = editor.line;
    if (line.cursor == 0) {
        return Step::ding;
    }
    killText(editor, line.cursor, 0);
    line.cursor = 0;
    line.mark = 0;
    return Step::done;
}

Step unixLineDiscard(Editor& editor) {
    return backwardKillLine(editor);
}

Step unixWordRubout(Editor& editor) {
    EditLine& line = editor.line;
    if (line.cursor == 0) {
        return Step::ding;
    }
    const std::size_t start = blankWordStart(line.text, line.cursor);
    killText(editor, line.cursor, start);
    line.cursor = start;
    line.mark = start;
    return Step::done;
}

Step killWord(Editor& editor) {
    EditLine& line = editor.line;
    const std::size_t end = forwardWord(line.text, line.cursor);
    if (end != line.cursor) {
        killText(editor, line.cursor, end);
    }
    line.mark = line.cursor;
    return Step::done;
}

Step backwardKillWord(Editor& editor) {
    EditLine& line = editor.line;
    const std::size_t start = backwardWord(line.text, line.cursor);
    if (start != line.cursor) {
        killText(editor, line.cursor, start);
    }
    line.cursor = start;
    line.mark = start;
    return Step::done;
}

Step yank(Editor& editor) {
    if (editor.killRing.slots.empty()) {
        return Step::abort;
    }
    editor.line.mark = editor.line.cursor;
    const std::wstring_view text = yankedText(editor.killRing);
    // Nothing inserted from a non-empty text means the line is full; a part that fits counts as
    // done.
    return insertText(editor.line, text) == 0 && !text.empty() ? Step::ding : Step::done;
}

Step yankPop(Editor& editor) {
    const bool afterYank =
        editor.lastCommand == Command::yank || editor.lastCommand == Command::yankPop;
    if (!afterYank || editor.killRing.slots.empty()) {
        return Step::abort;
    }
    EditLine& line = editor.line;
    const std::wstring_view yanked = yankedText(editor.killRing);
    // The size test comes first, as the subtraction would wrap. The text can differ when only part
    // of the slot fitted in the line.
    if (line.cursor < yanked.size() ||
        line.text.compare(line.cursor - yanked.size(), yanked.size(), yanked) != 0) {
        return Step::abort;
    }
    const std::size_t start = line.cursor - yanked.size();
    deleteText(line, start, line.cursor);
    // yank inserts at the cursor and reads the ring's index, so both are set before it runs.
    line.cursor = start;
    rotateKillRing(editor.killRing);
    return yank(editor);
}
