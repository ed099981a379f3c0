#ifndef INFIX_CALC_TERMINAL_CORE_HISTORY_H
#define INFIX_CALC_TERMINAL_CORE_HISTORY_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/core/editLine.h"
#include "terminal/core/step.h"

// The most lines the history keeps; the oldest go first.
constexpr std::size_t historyLength = 1000;

// The lines typed before, oldest first, and the walk through them, as
// readline's history and misc.c keep them: a line recalled and edited keeps
// its edits and its undo list in the history while the walk goes on, and only
// the line accepted goes back to what it was (readline_internal_teardown);
// the others stay edited, as in readline with revert-all-at-newline off.
struct HistoryLine {
    std::wstring text;
    UndoList undo;
};

struct History {
    std::vector<HistoryLine> lines;
    // Where the walk is: an index of `lines`, or lines.size() for the new line.
    std::size_t position{};
    // The new line while the walk is elsewhere (_rl_saved_line_for_history).
    std::optional<HistoryLine> savedLine;
    // How many lines went from the front for the bound: positions taken
    // before stay meaningful (readline's history_base).
    std::size_t dropped{};
};

// Keeps `line` as the newest line, unless it is empty or the newest one; the
// oldest goes beyond historyLength.
void rememberLine(History& history, std::wstring_view line);

// Starts a walk at the new line.
void startWalk(History& history);

// Keeps the line being edited as the line of the history it came from
// (rl_maybe_replace_line).
void keepEdits(History& history, const EditLine& line);

// Keeps the new line before the walk leaves it (rl_maybe_save_line).
void saveNewLine(History& history, const EditLine& line);

// Puts the kept new line back (rl_maybe_unsave_line); ding if none.
Step restoreNewLine(History& history, EditLine& line);

// After an undo of the line being edited: the history line it came from,
// if the undo went back past what that line kept, becomes the line as it is
// now with what is left of the undo list (readline's rl_do_undo), so that a
// line whose every edit is undone is the history line as it was.
void followUndo(History& history, const EditLine& line);

// Makes a history line the one being edited, its edits and undo list with it.
void recallLine(EditLine& line, const HistoryLine& recalled);

// `count` lines back or on (rl_get_previous_history, rl_get_next_history).
Step walkBack(History& history, EditLine& line, std::size_t count);
Step walkOn(History& history, EditLine& line, std::size_t count);

// The first line of the history, and back to the new line.
Step walkToFirst(History& history, EditLine& line);
Step walkToNew(History& history, EditLine& line);

// At the end of a line: the history line it came from, if edited, goes back
// to what it was; the line itself stays as it is.
void finishWalk(History& history, EditLine& line);

#endif
