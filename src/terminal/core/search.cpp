#include "terminal/core/search.h"

#include <algorithm>

#include "terminal/characters/characterBytes.h"
#include "terminal/characters/characterKinds.h"
#include "terminal/core/characterSteps.h"
#include "terminal/core/editor.h"
#include "terminal/core/keyCommands.h"
#include "terminal/core/words.h"

namespace {

const std::wstring& lineAt(const Editor& editor, std::ptrdiff_t number) {
    const auto index = static_cast<std::size_t>(number);
    const History& history = editor.history;
    return index < history.lines.size() ? history.lines[index].text : editor.search.newLine;
}

std::ptrdiff_t lineCount(const Editor& editor) {
    return static_cast<std::ptrdiff_t>(editor.history.lines.size()) + 1;
}

std::ptrdiff_t length(const std::wstring& text) {
    return static_cast<std::ptrdiff_t>(text.size());
}

// The search in one line from where it stands, as readline steps through
// it: back to the start, or on to the last place the string fits; where it
// stops when the string is not there.
bool findInLine(const std::wstring& line, IncrementalSearch& search) {
    if (search.index < 0) {
        return false;
    }
    const auto from = static_cast<std::size_t>(search.index);
    const std::size_t found =
        search.reverse ? line.rfind(search.string, from) : line.find(search.string, from);
    if (found != std::wstring::npos) {
        search.index = static_cast<std::ptrdiff_t>(found);
        return true;
    }
    const std::ptrdiff_t limit = length(line) - length(search.string) + 1;
    search.index = search.reverse ? 0 : std::max(search.index, limit);
    return false;
}

// Whether the next line to search is passed over: the line found last once
// more, or a line shorter than the string.
bool isPassedOver(const Editor& editor, const std::wstring& line) {
    const IncrementalSearch& search = editor.search;
    return (search.previousFound && lineAt(editor, *search.previousFound) == line) ||
           search.string.size() > line.size();
}

// The search loop of _rl_isearch_dispatch: from where the search stands, on
// through the lines in its direction; false when nothing matches.
bool findMatch(Editor& editor) {
    IncrementalSearch& search = editor.search;
    const std::ptrdiff_t direction = search.reverse ? -1 : 1;
    const std::ptrdiff_t wanted = length(search.string);
    while (wanted > 0) {
        const std::wstring* line = &lineAt(editor, search.searchedLine);
        if (findInLine(*line, search)) {
            return true;
        }
        do {
            search.position += direction;
            if (search.reverse ? search.position < 0 : search.position == lineCount(editor)) {
                search.index = std::max<std::ptrdiff_t>(search.index, 0);
                return false;
            }
            search.searchedLine = search.position;
            line = &lineAt(editor, search.position);
        } while (isPassedOver(editor, *line));
        search.index = search.reverse ? length(*line) - wanted : 0;
    }
    return false;
}

SearchTake searchOn(Editor& editor) {
    IncrementalSearch& search = editor.search;
    search.failed = !findMatch(editor);
    if (search.failed) {
        search.position = search.lastFound;
        return SearchTake::bell;
    }
    search.previousFound = search.position;
    search.shownLine = lineAt(editor, search.position);
    // After a failure the search goes on in the line it failed in while the
    // row still shows the line found last, as readline's does: the cursor
    // takes the place of the match in the line searched, but never past the
    // end of the line shown.
    search.shownCursor = std::min(static_cast<std::size_t>(search.index), search.shownLine.size());
    search.lastFound = search.position;
    return SearchTake::taken;
}

// _rl_isearch_fini: the walk goes to the line found, the cursor to the match.
void endSearch(Editor& editor) {
    IncrementalSearch& search = editor.search;
    search.active = false;
    editor.lastSearchString = search.string;
    if (search.lastFound < search.startLine) {
        walkBack(editor.history, editor.line,
                 static_cast<std::size_t>(search.startLine - search.lastFound));
    } else {
        walkOn(editor.history, editor.line,
               static_cast<std::size_t>(search.lastFound - search.startLine));
    }
    // The search never stands before a line's start once it has searched.
    EditLine& line = editor.line;
    line.cursor = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(search.index, 0)),
                           line.text.size());
}

void abortSearch(Editor& editor) {
    IncrementalSearch& search = editor.search;
    search.active = false;
    editor.line.cursor = std::min(search.startCursor, editor.line.text.size());
    editor.line.mark = std::min(search.startMark, editor.line.text.size());
}

// Ctrl-R or Ctrl-S in the search: on in that direction, or the last search's
// string when this one has none yet.
SearchTake searchAgain(Editor& editor, bool reverse) {
    IncrementalSearch& search = editor.search;
    if (search.reverse != reverse) {
        search.reverse = reverse;
        return searchOn(editor);
    }
    if (search.string.empty()) {
        if (!editor.lastSearchString) {
            return SearchTake::taken;
        }
        search.string = *editor.lastSearchString;
        return searchOn(editor);
    }
    // At the end of the line readline rings and searches on, which then
    // fails: nothing after the line found is left to search.
    if (search.reverse && search.index >= 0) {
        --search.index;
    } else if (search.index != length(lineAt(editor, search.searchedLine))) {
        ++search.index;
    }
    return searchOn(editor);
}

SearchTake shortenString(Editor& editor) {
    std::wstring& string = editor.search.string;
    if (string.empty()) {
        searchOn(editor);
        return SearchTake::bell;
    }
    string.erase(previousCharacter(string, string.size()));
    const SearchTake take = searchOn(editor);
    return string.empty() ? SearchTake::bell : take;
}

// Ctrl-W and Ctrl-Y: the word, or the rest of the line, after the match
// joins the string.
SearchTake takeFromLine(Editor& editor, bool wholeRest) {
    IncrementalSearch& search = editor.search;
    const std::wstring& line = search.shownLine;
    const std::size_t start = search.shownCursor + search.string.size();
    if (start >= line.size() || (!wholeRest && !isWordCharacter(line[start]))) {
        searchOn(editor);
        return SearchTake::bell;
    }
    // At a word character, forward-word stops at the end of that word.
    const std::size_t end = wholeRest ? line.size() : forwardWord(line, start);
    search.string += line.substr(start, end - start);
    return searchOn(editor);
}

// A control character, or a byte that began no character: readline ends
// the search on a byte of its own that is a control or has the high bit.
bool isEndingCharacter(wchar_t character) {
    return isControlCharacter(character) || isEscapedByte(character);
}

} // namespace

void startIncrementalSearch(Editor& editor, bool reverse) {
    keepEdits(editor.history, editor.line);
    IncrementalSearch& search = editor.search;
    const History& history = editor.history;
    search = IncrementalSearch{};
    search.active = true;
    search.reverse = reverse;
    search.newLine = history.savedLine ? history.savedLine->text : editor.line.text;
    search.startLine = static_cast<std::ptrdiff_t>(history.position);
    search.position = search.startLine;
    search.lastFound = search.startLine;
    search.searchedLine = search.startLine;
    search.index = static_cast<std::ptrdiff_t>(editor.line.cursor);
    search.startCursor = editor.line.cursor;
    search.startMark = editor.line.mark;
    search.shownLine = editor.line.text;
    search.shownCursor = editor.line.cursor;
}

SearchTake searchKey(Editor& editor, const Key& typedKey) {
    IncrementalSearch& search = editor.search;
    const Key key = withControlCharacter(typedKey);
    const bool plain = key.name == KeyName::character && !key.alt && !key.ctrl && !key.shift;
    if (search.afterCtrlX) {
        search.afterCtrlX = false;
        if (plain && key.character == control('G')) {
            abortSearch(editor);
            return SearchTake::taken;
        }
        endSearch(editor);
        return SearchTake::endedCtrlX;
    }
    if (!plain) {
        endSearch(editor);
        return SearchTake::ended;
    }
    // Backspace (its command, wherever the terminal's erase character binds
    // it) takes a character off; the word-erase character adds a word as
    // Ctrl-W does: readline looks these up by their commands.
    switch (boundCommand(key, editor.terminalCharacters)) {
    case Command::backwardDeleteChar:
        return shortenString(editor);
    case Command::unixWordRubout:
        return takeFromLine(editor, false);
    default:
        break;
    }
    switch (key.character) {
    case control('R'):
        return searchAgain(editor, true);
    case control('S'):
        return searchAgain(editor, false);
    case control('G'):
        abortSearch(editor);
        return SearchTake::taken;
    case control('W'):
        return takeFromLine(editor, false);
    case control('Y'):
        return takeFromLine(editor, true);
    case control('X'):
        search.afterCtrlX = true;
        return SearchTake::taken;
    // readline's isearch-terminators: they end the search and do nothing more.
    case control('['):
    case control('J'):
        endSearch(editor);
        return SearchTake::taken;
    default:
        break;
    }
    if (isEndingCharacter(key.character)) {
        endSearch(editor);
        return SearchTake::ended;
    }
    search.string += key.character;
    return searchOn(editor);
}

void searchRow(const IncrementalSearch& search, std::wstring& text, std::size_t& cursor) {
    text = L"(";
    if (search.failed) {
        text += L"failed ";
    }
    if (search.reverse) {
        text += L"reverse-";
    }
    text += L"i-search)`";
    text += search.string;
    text += L"': ";
    cursor = text.size() + search.shownCursor;
    text += search.shownLine;
}
