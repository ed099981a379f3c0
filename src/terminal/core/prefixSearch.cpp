/*
 * Replaces the edited line with a history line that begins with the text before the cursor. The
 * first search key fixes prefix and starting position; further ones go on from there while
 * lastCommand is still a prefix search. The walk's own position stays put, unless the prefix is
 * empty and the key simply walks.
 */
#include "terminal/core/prefixSearch.h"

#include "terminal/core/editor.h"

namespace {

bool continuesSearch(Command command) {
    return command == Command::historySearchBackward || command == Command::historySearchForward;
}

// rl_history_search_reinit.
void startPrefixSearch(Editor& editor) {
    PrefixSearch& search = editor.prefixSearch;
    search.position = editor.history.position;
    search.prefix = editor.line.text.substr(0, editor.line.cursor);
    search.lastFound.reset();
    editor.history.savedLine.reset();
}

// The next line at or past `from` in the direction that begins with the
// prefix, or none.
std::optional<std::size_t> findFrom(const History& history, const std::wstring& prefix,
                                    std::size_t from, bool backward) {
    // The index is unsigned, so the break at 0 keeps a backward search from wrapping round. Lines
    // shorter than the prefix compare unequal.
    for (std::size_t index = from; index < history.lines.size(); backward ? --index : ++index) {
        if (history.lines[index].text.compare(0, prefix.size(), prefix) == 0) {
            return index;
        }
        if (backward && index == 0) {
            break;
        }
    }
    return std::nullopt;
}

} // namespace

Step searchPrefix(Editor& editor, bool backward) {
    if (!continuesSearch(editor.lastCommand)) {
        startPrefixSearch(editor);
    }
    PrefixSearch& search = editor.prefixSearch;
    History& history = editor.history;
    EditLine& line = editor.line;
    if (search.prefix.empty()) {
        return backward ? walkBack(history, line, 1) : walkOn(history, line, 1);
    }
    // Kept so that the failing path below can put the line back.
    saveNewLine(history, line);
    // A line found again right after itself is passed over, but taken when
    // nothing else is found (rl_history_search_internal).
    std::optional<std::size_t> found;
    // With "12+3", "12+5", "12+5" and prefix "12", the first search back takes index 2; the second
    // passes index 1, the same text, and takes index 0. An unset lastFound differs from any text,
    // so the first match is taken at once.
    while (!backward || search.position > 0) {
        const auto next = findFrom(history, search.prefix,
                                   backward ? search.position - 1 : search.position + 1, backward);
        if (!next) {
            break;
        }
        search.position = *next;
        found = next;
        if (search.lastFound != history.lines[*next].text) {
            break;
        }
    }
    if (!found) {
        restoreNewLine(history, line);
        line.cursor = std::min(search.prefix.size(), line.text.size());
        line.mark = line.text.size();
        return Step::ding;
    }
    search.lastFound = history.lines[*found].text;
    beginUndoGroup(line.undo);
    deleteText(line, 0, line.text.size());
    line.cursor = 0;
    insertText(line, history.lines[*found].text);
    endUndoGroup(line.undo);
    // Otherwise the next saveNewLine would hold on to this older line.
    history.savedLine.reset();
    line.cursor = std::min(search.prefix.size(), line.text.size());
    line.mark = line.text.size();
    return Step::done;
}
