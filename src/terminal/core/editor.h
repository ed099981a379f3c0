#ifndef INFIX_CALC_TERMINAL_CORE_EDITOR_H
#define INFIX_CALC_TERMINAL_CORE_EDITOR_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/core/editLine.h"
#include "terminal/core/history.h"
#include "terminal/core/keyCommands.h"
#include "terminal/core/killRing.h"
#include "terminal/core/prefixSearch.h"
#include "terminal/core/search.h"
#include "terminal/core/step.h"
#include "terminal/keys/key.h"

// The editing core: the line being edited, and everything the keys act on
// (the kill ring, the undo list, the history, a search), with no terminal.
// Each key is a function of this state and the key, as GNU readline's
// emacs mode has it with no inputrc. The session feeds it keys and draws
// what it shows.
//
// The session holds one by value and uses only the functions of this
// header.
struct Editor {
    EditLine line;
    KillRing killRing;
    History history;
    IncrementalSearch search;
    PrefixSearch prefixSearch;
    // The command the last key ran (readline's rl_last_func): yank-pop follows
    // a yank, a prefix search goes on after one.
    Command lastCommand = Command::none;
    // How many kills the keys just before made (readline's
    // _rl_last_command_was_kill): a kill after a kill joins its slot of the
    // kill ring.
    unsigned killCount{};
    // The key before was Ctrl-X, or Ctrl-V (the next key's character goes in
    // as it is), or Ctrl-] or Alt-Ctrl-] (the next character is looked for).
    Command pending = Command::none;
    // The search string of the last search, for Ctrl-R Ctrl-R.
    std::optional<std::wstring> lastSearchString;
    // Ctrl-O: the history line to recall in the next line, counted from the
    // first line the history ever held.
    std::optional<std::size_t> recallNext;
    std::wstring accepted;
    // The terminal's editing characters, bound over the emacs keymap.
    TerminalCharacters terminalCharacters;
};

// A new, empty line to edit: the history walk begins again at its end,
// nothing to undo, no search. After Ctrl-O (operate-and-get-next) the line
// begins as the history line after the one accepted, so the line accepted
// is remembered first.
void beginLine(Editor& editor);

// Takes one key: what its command did, for the session to see to (the line
// taken, the end of the input, the screen to clear, the bell).
Step applyKey(Editor& editor, const Key& key);

// What the editor shows and where its cursor stands in that text: the line
// being edited, or during a search readline's search row
// ("(reverse-i-search)`12': 12+3", with the cursor on the match), which
// readline shows in place of the prompt. The line may hold control
// characters put in by Ctrl-V (Escape among them), never CR, LF or NUL.
void shownText(const Editor& editor, std::wstring& text, std::size_t& cursor);

// Binds the terminal's editing characters over the emacs keymap from now
// on (boundCommand).
void bindTerminalCharacters(Editor& editor, const TerminalCharacters& characters);

// Whether a search of the history is under way.
bool isSearching(const Editor& editor);

// The line as Enter took it.
std::wstring_view acceptedLine(const Editor& editor);

// Keeps `line` as the newest line of the history, unless it is empty or
// the same as the newest one.
void remember(Editor& editor, std::wstring_view line);

#endif
