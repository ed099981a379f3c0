#include "terminal/core/editor.h"

#include "terminal/core/motions.h"
#include "terminal/core/runCommand.h"
#include "terminal/core/textChanges.h"

namespace {

// ESC, the character that an Alt key is typed as before its own.
constexpr wchar_t escCharacter = 0x1b;

Step applyCommandKey(Editor& editor, const Key& key);

// The key after Ctrl-V: its character goes in as it is, but never a line
// end (the line holds no CR or LF) nor NUL; an Alt key is its Escape, which
// goes in, and then the key without Alt. The key after Ctrl-] or Alt-Ctrl-]:
// the character looked for.
Step applyAwaitedKey(Editor& editor, Command awaited, const Key& typed) {
    const Key key = withControlCharacter(typed);
    if (key.name != KeyName::character) {
        return Step::done;
    }
    if (awaited != Command::quotedInsert) {
        return searchCharacter(editor.line, key.character,
                               awaited == Command::backwardCharacterSearch);
    }
    if (key.alt) {
        insertCharacter(editor.line, escCharacter);
        Key rest = key;
        rest.alt = false;
        return applyCommandKey(editor, rest);
    }
    if (key.character == L'\r' || key.character == L'\n' || key.character == 0) {
        return Step::done;
    }
    return insertCharacter(editor.line, key.character);
}

Step applyCommandKey(Editor& editor, const Key& key) {
    const bool afterCtrlX = editor.pending == Command::prefixCtrlX;
    editor.pending = Command::none;
    const Command command =
        afterCtrlX ? ctrlXCommandFor(key) : boundCommand(key, editor.terminalCharacters);
    const unsigned killsBefore = editor.killCount;
    const Step step = runCommand(editor, command, key);
    // readline's _rl_abort_internal: no command counts as run, and a run of
    // kills goes on as it was.
    if (step == Step::abort) {
        editor.lastCommand = Command::none;
        return Step::abort;
    }
    // Ctrl-X, like the Escape of an Alt key or of an escape sequence, only
    // begins a key sequence: a run of kills goes on through it, as readline
    // reading a whole sequence per command has it ("any number of consecutive
    // kills save all of the killed text together"). readline's callback
    // interface (python3's input()) takes each byte as a command of its own,
    // so that there the prefix ends the run.
    if (command == Command::prefixCtrlX) {
        return step;
    }
    editor.lastCommand = command;
    // A key that killed nothing ends a run of kills.
    if (editor.killCount == killsBefore) {
        editor.killCount = 0;
    }
    return step;
}

} // namespace

void beginLine(Editor& editor) {
    editor.line = EditLine{};
    startWalk(editor.history);
    editor.search = IncrementalSearch{};
    editor.pending = Command::none;
    editor.lastCommand = Command::none;
    editor.killCount = 0;
    if (editor.recallNext) {
        const auto wanted = static_cast<std::ptrdiff_t>(*editor.recallNext) -
                            static_cast<std::ptrdiff_t>(editor.history.dropped);
        const auto count = static_cast<std::ptrdiff_t>(editor.history.lines.size()) - wanted;
        if (count > 0) {
            walkBack(editor.history, editor.line, static_cast<std::size_t>(count));
        }
        editor.recallNext.reset();
    }
}

Step applyKey(Editor& editor, const Key& key) {
    if (editor.search.active) {
        switch (searchKey(editor, key)) {
        case SearchTake::taken:
            return Step::done;
        case SearchTake::bell:
            return Step::ding;
        case SearchTake::ended:
            break;
        case SearchTake::endedCtrlX:
            applyCommandKey(editor, Key{KeyName::character, L'\x18', false, false, false});
            break;
        }
    }
    if (editor.pending == Command::quotedInsert || editor.pending == Command::characterSearch ||
        editor.pending == Command::backwardCharacterSearch) {
        const Command awaited = editor.pending;
        editor.pending = Command::none;
        return applyAwaitedKey(editor, awaited, key);
    }
    return applyCommandKey(editor, key);
}

void shownText(const Editor& editor, std::wstring& text, std::size_t& cursor) {
    if (editor.search.active) {
        searchRow(editor.search, text, cursor);
        return;
    }
    text = editor.line.text;
    cursor = editor.line.cursor;
}

void bindTerminalCharacters(Editor& editor, const TerminalCharacters& characters) {
    editor.terminalCharacters = characters;
}

bool isSearching(const Editor& editor) {
    return editor.search.active;
}

std::wstring_view acceptedLine(const Editor& editor) {
    return editor.accepted;
}

void remember(Editor& editor, std::wstring_view line) {
    rememberLine(editor.history, line);
}
