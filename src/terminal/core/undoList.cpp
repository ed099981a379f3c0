/*
 * Keeps the edits of a line as a stack and takes them back newest first. An insertion is undone by
 * deleting its range, a deletion by inserting its saved text at its start. Group marks lie in the
 * same stack, and undoStep pops from a group's end back to its begin in one call.
 */
#include "terminal/core/undoList.h"

#include <algorithm>
#include <utility>

#include "terminal/core/editLine.h"

namespace {

void addEntry(UndoList& undo, UndoKind kind) {
    UndoEntry entry;
    entry.kind = kind;
    undo.entries.push_back(std::move(entry));
}

// Undoes one entry; a group's end makes the caller wait for its begin.
void undoEntry(EditLine& line, UndoEntry& entry) {
    // The offset is clamped to the present text, so the cursor cannot be set past its end.
    const std::size_t start = std::min(entry.start, line.text.size());
    if (entry.kind == UndoKind::deletion) {
        line.cursor = start;
        line.mark = std::min(line.mark, line.text.size());
        insertWhole(line, entry.text);
    } else if (entry.kind == UndoKind::insertion) {
        deleteText(line, start, entry.end);
        line.cursor = std::min(start, line.text.size());
        line.mark = std::min(line.mark, line.text.size());
    }
}

} // namespace

void beginUndoGroup(UndoList& undo) {
    addEntry(undo, UndoKind::groupBegin);
}

// Must be called while `text` still holds the range, since the characters are copied out of it
// here.
void recordDeletion(UndoList& undo, const std::wstring& text, std::size_t start, std::size_t end) {
    UndoEntry entry;
    entry.kind = UndoKind::deletion;
    entry.start = start;
    entry.end = end;
    entry.text = text.substr(start, end - start);
    undo.entries.push_back(std::move(entry));
}

void endUndoGroup(UndoList& undo) {
    addEntry(undo, UndoKind::groupEnd);
}

void recordModifying(EditLine& line, std::size_t start, std::size_t end) {
    if (start == end) {
        return;
    }
    // The order matters, since undoing runs backwards: for "abc" changed to "ABC", the insertion
    // is undone first and removes "ABC", then the deletion puts "abc" back.
    beginUndoGroup(line.undo);
    recordDeletion(line.undo, line.text, start, end);
    // The kind is left at its default, which is insertion.
    UndoEntry insertion;
    insertion.start = start;
    insertion.end = end;
    line.undo.entries.push_back(std::move(insertion));
    endUndoGroup(line.undo);
}

bool undoStep(EditLine& line) {
    if (line.undo.entries.empty()) {
        return false;
    }
    // Counts the group ends whose begin has not been reached, so nested groups are undone with the
    // outer one.
    int waitingForBegin = 0;
    // Set because undoEntry edits through insertWhole and deleteText, whose changes must not be
    // recorded as new entries.
    line.undo.undoing = true;
    do {
        // A group end without its begin stops here, when the list runs out.
        if (line.undo.entries.empty()) {
            break;
        }
        UndoEntry entry = std::move(line.undo.entries.back());
        line.undo.entries.pop_back();
        if (entry.kind == UndoKind::groupEnd) {
            ++waitingForBegin;
        } else if (entry.kind == UndoKind::groupBegin) {
            if (waitingForBegin > 0) {
                --waitingForBegin;
            }
        } else {
            undoEntry(line, entry);
        }
    } while (waitingForBegin > 0);
    line.undo.undoing = false;
    return true;
}

void undoAll(EditLine& line) {
    // Each call removes at least one entry, so the loop ends with the list empty.
    while (undoStep(line)) {
    }
}
