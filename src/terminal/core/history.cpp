/*
 * Walks a line being edited through the stored lines, swapping text and undo list between the two
 * at each step. history.position says where the edited line belongs: an index is a stored line,
 * lines.size() the new line, whose text waits in savedLine meanwhile. A step puts the line back
 * where it came from, moves position, then copies the next one in. startWalk opens a walk and
 * finishWalk closes it.
 */
#include "terminal/core/history.h"

#include <utility>

void rememberLine(History& history, std::wstring_view line) {
    if (line.empty() || (!history.lines.empty() && history.lines.back().text == line)) {
        return;
    }
    // One line goes in per call, so dropping one is enough. An index plus dropped stays constant:
    // after the first drop, the line at index 5 stands at 4 with dropped 1.
    if (history.lines.size() == historyLength) {
        history.lines.erase(history.lines.begin());
        ++history.dropped;
    }
    history.lines.push_back(HistoryLine{std::wstring(line), UndoList{}});
    history.position = history.lines.size();
}

void startWalk(History& history) {
    history.position = history.lines.size();
    history.savedLine.reset();
}

void keepEdits(History& history, const EditLine& line) {
    if (history.position < history.lines.size()) {
        history.lines[history.position] = HistoryLine{line.text, line.undo};
    }
}

// Compares only the sizes of the undo lists: with 3 entries stored and 2 left in the line, the
// stored line is replaced; with 3 or more left it stays.
void followUndo(History& history, const EditLine& line) {
    // The history line's undo list is the start of the line's, the line
    // having come from it: an undo that left fewer entries went into it.
    if (history.position < history.lines.size() &&
        history.lines[history.position].undo.entries.size() > line.undo.entries.size()) {
        keepEdits(history, line);
    }
}

// A line already kept wins, so repeated calls cannot overwrite it.
void saveNewLine(History& history, const EditLine& line) {
    if (!history.savedLine) {
        history.savedLine = HistoryLine{line.text, line.undo};
    }
}

Step restoreNewLine(History& history, EditLine& line) {
    if (!history.savedLine) {
        return Step::ding;
    }
    line.text = std::move(history.savedLine->text);
    line.undo = std::move(history.savedLine->undo);
    history.savedLine.reset();
    line.cursor = line.text.size();
    // The mark may lie beyond the restored text: 8 in a text of 5 becomes 5.
    line.mark = std::min(line.mark, line.text.size());
    return Step::done;
}

void recallLine(EditLine& line, const HistoryLine& recalled) {
    line.text = recalled.text;
    line.undo = recalled.undo;
    line.cursor = line.text.size();
    line.mark = 0;
}

namespace {

// The line being edited goes where it came from before another takes its
// place: moved, not copied, the line being replaced right after.
void putLineBack(History& history, EditLine& line) {
    if (history.position < history.lines.size()) {
        history.lines[history.position] = HistoryLine{std::move(line.text), std::move(line.undo)};
    } else if (!history.savedLine) {
        history.savedLine = HistoryLine{std::move(line.text), std::move(line.undo)};
    }
}

} // namespace

Step walkBack(History& history, EditLine& line, std::size_t count) {
    if (count == 0) {
        return Step::done;
    }
    if (history.position == 0) {
        // readline 8.2 keeps the line, finds nothing before it and drops
        // what it kept, and with it the undo list the line shares with it
        // (_rl_free_saved_history_line).
        if (!history.savedLine) {
            line.undo.entries.clear();
        }
        return Step::ding;
    }
    // A prefix search drops the kept line without moving position, so here the current line
    // becomes the one to come back to.
    if (history.position < history.lines.size()) {
        saveNewLine(history, line);
    }
    putLineBack(history, line);
    history.position -= std::min(count, history.position);
    recallLine(line, history.lines[history.position]);
    return Step::done;
}

Step walkOn(History& history, EditLine& line, std::size_t count) {
    if (count == 0) {
        return Step::done;
    }
    const std::size_t end = history.lines.size();
    const std::size_t position = std::min(end, history.position + count);
    if (position == end) {
        return walkToNew(history, line);
    }
    putLineBack(history, line);
    history.position = position;
    recallLine(line, history.lines[history.position]);
    return Step::done;
}

Step walkToNew(History& history, EditLine& line) {
    // With nothing kept there is no text to switch to: the line stays on screen, now counted as
    // the new line.
    if (!history.savedLine) {
        keepEdits(history, line);
        history.position = history.lines.size();
        return Step::ding;
    }
    putLineBack(history, line);
    history.position = history.lines.size();
    return restoreNewLine(history, line);
}

Step walkToFirst(History& history, EditLine& line) {
    // One more than needed, so that at position 0 the count is 1 and rings the bell instead of
    // returning as a count of 0 does.
    return walkBack(history, line, history.position + 1);
}

// Has to run before rememberLine, which moves position to the end, where the edited history line
// is no longer found. The undoing is done on a copy, so the accepted text survives.
void finishWalk(History& history, EditLine& line) {
    if (history.position < history.lines.size() && !line.undo.entries.empty()) {
        EditLine original = line;
        undoAll(original);
        history.lines[history.position] = HistoryLine{std::move(original.text), UndoList{}};
    }
    line.undo.entries.clear();
    history.savedLine.reset();
}
