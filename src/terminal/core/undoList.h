#ifndef INFIX_CALC_TERMINAL_CORE_UNDO_LIST_H
#define INFIX_CALC_TERMINAL_CORE_UNDO_LIST_H

#include <cstddef>
#include <string>
#include <vector>

struct EditLine;

// readline's undo list (undo.c): every insertion and deletion made to a line,
// newest last, and the groups that make several of them one step.
enum class UndoKind : unsigned char {
    insertion,  // characters start..end were put in
    deletion,   // `text` was taken out at start
    groupBegin, // the first of a group
    groupEnd,   // the last of a group: undoing it undoes back to its begin
};

struct UndoEntry {
    UndoKind kind = UndoKind::insertion;
    std::size_t start{};
    std::size_t end{};
    std::wstring text;
    // For an insertion, its bytes in the locale: readline counts the 20 it
    // lets typing merge into one step in bytes.
    std::size_t bytes{};
};

struct UndoList {
    std::vector<UndoEntry> entries;
    // While undoing, the edits made are not recorded.
    bool undoing = false;
};

void beginUndoGroup(UndoList& undo);

// Records that start..end of `text`, about to be taken out, were there.
void recordDeletion(UndoList& undo, const std::wstring& text, std::size_t start, std::size_t end);

void endUndoGroup(UndoList& undo);

// Records that start..end are about to change in place (readline's
// rl_modifying): one step that puts the old text back.
void recordModifying(EditLine& line, std::size_t start, std::size_t end);

// Undoes the newest step, a whole group at once; false if there was none.
bool undoStep(EditLine& line);

// Undoes every step (readline's revert-line).
void undoAll(EditLine& line);

#endif
