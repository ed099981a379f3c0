/*
 * Changes the edited line's text and records each change for undo, except while an undo is itself
 * being carried out. insertText cuts the text to the room left and leaves the rest of the work to
 * insertWhole.
 */
#include "terminal/core/editLine.h"

#include <algorithm>

#include "terminal/characters/characterBytes.h"

namespace {

constexpr std::size_t mergedInsertionBytes = 20;

// Whether one byte put in at the cursor continues the newest insertion.
bool continuesInsertion(const UndoList& undo, std::size_t cursor) {
    if (undo.entries.empty()) {
        return false;
    }
    const UndoEntry& last = undo.entries.back();
    // The size is tested before the new byte counts: an entry of 19 bytes still grows to 20, and
    // the byte after that starts another.
    return last.kind == UndoKind::insertion && last.end == cursor &&
           last.bytes < mergedInsertionBytes;
}

void recordInsertion(UndoList& undo, std::size_t start, std::size_t length, std::size_t bytes) {
    if (bytes == 1 && continuesInsertion(undo, start)) {
        UndoEntry& last = undo.entries.back();
        last.end += length;
        last.bytes += bytes;
        return;
    }
    UndoEntry entry;
    entry.kind = UndoKind::insertion;
    entry.start = start;
    entry.end = start + length;
    entry.bytes = bytes;
    undo.entries.push_back(std::move(entry));
}

} // namespace

std::size_t insertText(EditLine& line, std::wstring_view text) {
    // The inner min keeps the unsigned subtraction from wrapping once insertWhole has passed the
    // bound: at 4100 characters the room is 0.
    const std::size_t room = maxEditedLength - std::min(line.text.size(), maxEditedLength);
    return insertWhole(line, text.substr(0, std::min(text.size(), room)));
}

std::size_t insertWhole(EditLine& line, std::wstring_view text) {
    if (text.empty()) {
        return 0;
    }
    line.text.insert(line.cursor, text);
    if (!line.undo.undoing) {
        // Recorded before the cursor moves, while it still marks where the insertion starts.
        recordInsertion(line.undo, line.cursor, text.size(), localeBytes(text));
    }
    line.cursor += text.size();
    return text.size();
}

void deleteText(EditLine& line, std::size_t from, std::size_t to) {
    if (from > to) {
        std::swap(from, to);
    }
    to = std::min(to, line.text.size());
    from = std::min(from, to);
    if (!line.undo.undoing) {
        // Must come before the erase, while the text still holds the characters being taken out.
        recordDeletion(line.undo, line.text, from, to);
    }
    line.text.erase(from, to - from);
    line.mark = std::min(line.mark, line.text.size());
}
