/*
 * Carries out one editing command: a switch picks the function for it, hands over the line, the
 * history or the whole editor, and passes the Step that comes back to the caller. Motions and text
 * changes get only the line, history walks get the history and the line, and kills, yanks and
 * searches get the whole editor. Commands that need a further key only leave themselves in the
 * editor's pending field. Both ways of accepting a line go through acceptLine, so the history walk
 * is finished before the text is taken.
 */
#include "terminal/core/runCommand.h"

#include "terminal/core/editor.h"
#include "terminal/core/kills.h"
#include "terminal/core/motions.h"
#include "terminal/core/textChanges.h"

namespace {

// The history is told of the undo only after the line has its older text back; with nothing to
// undo it is left alone and the bell is the answer.
Step undoCommand(Editor& editor) {
    if (!undoStep(editor.line)) {
        return Step::ding;
    }
    followUndo(editor.history, editor.line);
    return Step::done;
}

Step revertLine(Editor& editor) {
    // undoAll returns nothing, so whether there is anything to undo has to be asked beforehand.
    if (editor.line.undo.entries.empty()) {
        return Step::ding;
    }
    undoAll(editor.line);
    followUndo(editor.history, editor.line);
    return Step::done;
}

// Ctrl-D: the end of the input on an empty line, else delete-char.
Step deleteCharOrEnd(Editor& editor) {
    if (editor.line.text.empty()) {
        // The walk through the history is ended here too, as acceptLine does, but no text is put
        // in accepted.
        finishWalk(editor.history, editor.line);
        return Step::endOfInput;
    }
    return deleteChar(editor.line);
}

// Ctrl-O, operate-and-get-next: Enter, and the history line after this one
// is the next line's to begin with.
Step operateAndGetNext(Editor& editor) {
    // Worked out before acceptLine, which hands the history to finishWalk. With 3 dropped and
    // position 5 the number kept is 9.
    editor.recallNext = editor.history.dropped + editor.history.position + 1;
    acceptLine(editor);
    return Step::accept;
}

// Nothing is edited yet: the command is only remembered, and done is returned because waiting is
// no failure.
Step waitForKey(Editor& editor, Command command) {
    editor.pending = command;
    return Step::done;
}

} // namespace

// finishWalk comes first, so accepted takes the text as it stands once the walk is over.
void acceptLine(Editor& editor) {
    finishWalk(editor.history, editor.line);
    editor.accepted = editor.line.text;
}

Step runCommand(Editor& editor, Command command, const Key& key) {
    EditLine& line = editor.line;
    History& history = editor.history;
    switch (command) {
    case Command::selfInsert:
        // The one place where the key itself is read; the other cases depend on the command alone.
        return insertCharacter(line, key.character);
    case Command::quotedInsert:
    case Command::characterSearch:
    case Command::backwardCharacterSearch:
    case Command::prefixCtrlX:
        return waitForKey(editor, command);
    case Command::acceptLine:
        acceptLine(editor);
        return Step::accept;
    case Command::operateAndGetNext:
        return operateAndGetNext(editor);
    case Command::forwardChar:
        return forwardChar(line);
    case Command::backwardChar:
        return backwardChar(line);
    case Command::forwardWord:
        return forwardWordMotion(line);
    case Command::backwardWord:
        return backwardWordMotion(line);
    case Command::beginningOfLine:
        return beginningOfLine(line);
    case Command::endOfLine:
        return endOfLine(line);
    case Command::setMark:
        return setMark(line);
    case Command::exchangePointAndMark:
        return exchangePointAndMark(line);
    case Command::deleteCharOrEnd:
        return deleteCharOrEnd(editor);
    // Unlike deleteCharOrEnd, this rings on an empty line and does not end the input.
    case Command::deleteChar:
        return deleteChar(line);
    case Command::backwardDeleteChar:
        return backwardDeleteChar(line);
    case Command::deleteHorizontalSpace:
        return deleteHorizontalSpace(line);
    case Command::killLine:
        return killLine(editor);
    case Command::backwardKillLine:
        return backwardKillLine(editor);
    case Command::unixLineDiscard:
        return unixLineDiscard(editor);
    case Command::unixWordRubout:
        return unixWordRubout(editor);
    case Command::killWord:
        return killWord(editor);
    case Command::backwardKillWord:
        return backwardKillWord(editor);
    case Command::yank:
        return yank(editor);
    case Command::yankPop:
        return yankPop(editor);
    case Command::transposeChars:
        return transposeChars(line);
    case Command::transposeWords:
        return transposeWords(line);
    case Command::upcaseWord:
        return changeWordCase(line, CaseChange::upper);
    case Command::downcaseWord:
        return changeWordCase(line, CaseChange::lower);
    case Command::capitalizeWord:
        return changeWordCase(line, CaseChange::capital);
    case Command::undo:
        return undoCommand(editor);
    case Command::revertLine:
        return revertLine(editor);
    case Command::previousHistory:
        return walkBack(history, line, 1);
    case Command::nextHistory:
        return walkOn(history, line, 1);
    case Command::beginningOfHistory:
        return walkToFirst(history, line);
    case Command::endOfHistory:
        return walkToNew(history, line);
    case Command::reverseSearch:
        // Starting a search gives back no Step, since it only sets up the search state and marks
        // it active; the matching is done by searchKey as keys come.
        startIncrementalSearch(editor, true);
        return Step::done;
    case Command::forwardSearch:
        startIncrementalSearch(editor, false);
        return Step::done;
    case Command::historySearchBackward:
        return searchPrefix(editor, true);
    case Command::historySearchForward:
        return searchPrefix(editor, false);
    case Command::clearScreen:
        return Step::clearScreen;
    case Command::clearDisplay:
        return Step::clearDisplay;
    case Command::abort:
    case Command::unbound:
        return Step::abort;
    case Command::none:
    case Command::nothing:
        return Step::done;
    }
    // Each case above returns, so this is reached only by a value the switch does not list. Having
    // no default lets a compiler warn when a new command is left out.
    return Step::done;
}
