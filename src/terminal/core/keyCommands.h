#ifndef INFIX_CALC_TERMINAL_CORE_KEY_COMMANDS_H
#define INFIX_CALC_TERMINAL_CORE_KEY_COMMANDS_H

#include "terminal/keys/key.h"

// Which command each key runs: GNU readline's emacs keymaps with no inputrc
// (emacs_keymap.c, and the arrow, Home, End and Delete keys readline binds),
// by key name and modifiers. Where readline runs something the calculator has
// no use for (completion, vi mode, keyboard macros, shell words), the key does
// nothing, as the comments by those bindings say.
enum class Command : unsigned char {
    none,    // no command yet (readline's rl_last_func of NULL)
    unbound, // readline binds nothing: it rings the bell and aborts
    nothing, // readline's command has no use here: it does nothing
    prefixCtrlX,
    selfInsert,
    quotedInsert,
    acceptLine,
    operateAndGetNext,
    forwardChar,
    backwardChar,
    forwardWord,
    backwardWord,
    beginningOfLine,
    endOfLine,
    characterSearch,
    backwardCharacterSearch,
    setMark,
    exchangePointAndMark,
    deleteCharOrEnd, // Ctrl-D
    deleteChar,      // the Delete key
    backwardDeleteChar,
    deleteHorizontalSpace,
    killLine,
    backwardKillLine,
    unixLineDiscard,
    unixWordRubout,
    killWord,
    backwardKillWord,
    yank,
    yankPop,
    transposeChars,
    transposeWords,
    upcaseWord,
    downcaseWord,
    capitalizeWord,
    undo,
    revertLine,
    previousHistory,
    nextHistory,
    beginningOfHistory,
    endOfHistory,
    reverseSearch,
    forwardSearch,
    historySearchBackward,
    historySearchForward,
    clearScreen,
    clearDisplay,
    abort,
};

// The control character typed with Ctrl and `letter`: control('R') is
// U+0012, control('[') Escape.
constexpr wchar_t control(char letter) {
    return static_cast<wchar_t>(letter & 0x1f);
}

// The command of a key typed on its own.
Command commandFor(const Key& key);

// The terminal's own editing characters, as the session found them:
// erase (c_cc[VERASE]), kill (VKILL), word erase (VWERASE) and literal next
// (VLNEXT), each noCharacter where the terminal has none.
constexpr wchar_t noCharacter = static_cast<wchar_t>(0xFFFF);
struct TerminalCharacters {
    wchar_t erase = noCharacter;
    wchar_t kill = noCharacter;
    wchar_t wordErase = noCharacter;
    wchar_t literalNext = noCharacter;
};

// The command of a key typed on its own once the terminal's editing
// characters are bound as readline binds them with bind-tty-special-chars
// on (rltty.c): erase to backward-delete-char, kill to unix-line-discard,
// literal next to quoted-insert and word erase to unix-word-rubout, in that
// order, each only where the emacs keymap binds the key to a command, not
// to a prefix (Ctrl-X, Escape).
Command boundCommand(const Key& key, const TerminalCharacters& terminal);

// The command of a key typed after Ctrl-X.
Command ctrlXCommandFor(const Key& key);

// Ctrl-A as U+0001 whether the terminal sent it so or as A with the Ctrl
// modifier; a key with no character of its own stays as it is.
Key withControlCharacter(const Key& key);

#endif
