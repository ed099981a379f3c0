/*
 * Edits the line at its cursor through insertText, insertWhole and deleteText, finding the edges
 * of characters with nextCharacter and previousCharacter, because one character may take several
 * wchar_t. Where a change has several parts, an undo group holds them together, so one undo takes
 * them all back. The case change writes straight into the text and so records the old text itself
 * beforehand. Deleting blanks or changing case returns done even when nothing changes; the other
 * commands ring when they can do nothing.
 */
#include "terminal/core/textChanges.h"

#include <string>

#include "terminal/characters/characterKinds.h"
#include "terminal/core/characterSteps.h"
#include "terminal/core/words.h"

Step insertCharacter(EditLine& line, wchar_t character) {
    return insertText(line, std::wstring_view(&character, 1)) == 0 ? Step::ding : Step::done;
}

Step deleteChar(EditLine& line) {
    if (line.cursor >= line.text.size()) {
        return Step::ding;
    }
    deleteText(line, line.cursor, nextCharacter(line.text, line.cursor));
    return Step::done;
}

Step backwardDeleteChar(EditLine& line) {
    if (line.cursor == 0) {
        return Step::ding;
    }
    // Found while the character is still in the text, and used again as the cursor's new place.
    const std::size_t start = previousCharacter(line.text, line.cursor);
    deleteText(line, start, line.cursor);
    line.cursor = start;
    return Step::done;
}

Step deleteHorizontalSpace(EditLine& line) {
    std::size_t start = line.cursor;
    while (start > 0 && isBlank(line.text[start - 1])) {
        --start;
    }
    // Starts from the first blank, not the cursor, so one range covers both sides: with two blanks
    // on each side of cursor 4 in "ab    cd", start is 2 and end is 6.
    std::size_t end = start;
    while (end < line.text.size() && isBlank(line.text[end])) {
        ++end;
    }
    line.cursor = start;
    if (start != end) {
        deleteText(line, start, end);
    }
    return Step::done;
}

// rl_transpose_chars: the character before the cursor goes after the one
// under it and the cursor with it; at the end of the line the two before the
// cursor change places.
Step transposeChars(EditLine& line) {
    if (line.cursor == 0 || line.text.size() < 2) {
        return Step::ding;
    }
    beginUndoGroup(line.undo);
    // Stepping back first makes the end of the line an ordinary case: "abc" with the cursor at 3
    // goes on from 2, takes out "b" and puts it after "c", giving "acb".
    if (line.cursor >= line.text.size()) {
        line.cursor = previousCharacter(line.text, line.cursor);
    }
    const std::size_t end = line.cursor;
    line.cursor = previousCharacter(line.text, line.cursor);
    const std::wstring moved = line.text.substr(line.cursor, end - line.cursor);
    deleteText(line, line.cursor, end);
    line.cursor = nextCharacter(line.text, line.cursor);
    insertWhole(line, moved);
    endUndoGroup(line.undo);
    return Step::done;
}

// rl_transpose_words: the word at or before the cursor and the one before it.
Step transposeWords(EditLine& line) {
    // A reference to the line's own text, so it changes with each edit below; the offsets and both
    // words must be taken before the first one.
    const std::wstring& text = line.text;
    const std::size_t secondEnd = forwardWord(text, line.cursor);
    const std::size_t secondStart = backwardWord(text, secondEnd);
    const std::size_t firstStart = backwardWord(text, secondStart);
    const std::size_t firstEnd = forwardWord(text, firstStart);
    // Rings when there are not two separate words. In " 12" with the cursor at 3, the second word
    // starts at 1 but the first search runs back to 0 and its word ends at 3, so the two overlap.
    if (firstStart == secondStart || secondStart < firstEnd) {
        return Step::ding;
    }
    const std::wstring first = text.substr(firstStart, firstEnd - firstStart);
    const std::wstring second = text.substr(secondStart, secondEnd - secondStart);
    beginUndoGroup(line.undo);
    // The later word is replaced first, so that the offsets of the earlier one still hold when the
    // lengths differ.
    line.cursor = secondStart;
    deleteText(line, secondStart, secondEnd);
    insertWhole(line, first);
    line.cursor = firstStart;
    deleteText(line, firstStart, firstEnd);
    insertWhole(line, second);
    // Swapping keeps the total length, so the old end is still right: "1+234" becomes "234+1" and
    // both end at 5.
    line.cursor = secondEnd;
    endUndoGroup(line.undo);
    return Step::done;
}

Step changeWordCase(EditLine& line, CaseChange change) {
    std::size_t position = line.cursor;
    const std::size_t end = forwardWord(line.text, line.cursor);
    // Must come before the loop, which overwrites the old characters.
    recordModifying(line, position, end);
    bool inWord = false;
    while (position < end) {
        const wchar_t character = line.text[position];
        const std::size_t next = nextCharacter(line.text, position);
        if (!isWordCharacter(character)) {
            inWord = false;
            position = next;
            continue;
        }
        // For capital, only the first word character met is raised: from cursor 2, "heLLO" becomes
        // "heLlo".
        const bool upper =
            change == CaseChange::upper || (change == CaseChange::capital && !inWord);
        inWord = true;
        line.text[position] = changedCase(character, upper);
        position = next;
    }
    line.cursor = end;
    return Step::done;
}
