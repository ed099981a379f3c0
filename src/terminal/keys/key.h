#ifndef INFIX_CALC_TERMINAL_KEYS_KEY_H
#define INFIX_CALC_TERMINAL_KEYS_KEY_H

// One key as the editor's core takes it, whatever bytes the terminal sent
// for it: a character (control characters included: Ctrl-A is U+0001,
// Enter U+000D, Backspace U+007F or U+0008, Ctrl-Space U+0000), or a key
// that the terminal sends as a CSI or SS3 escape sequence (ECMA-48), with
// the modifiers that xterm's sequences carry in their second parameter
// (1 + Shift 1 + Alt 2 + Ctrl 4).
enum class KeyName : unsigned char {
    character,
    up,
    down,
    right,
    left,
    home,
    end,
    insert,
    deleteKey,
    pageUp,
    pageDown,
    function, // F1 and up: `character` holds the number
};

struct Key {
    KeyName name = KeyName::character;
    // The character typed, for KeyName::character; a byte that begins no
    // character of the locale is escapedByteBase + the byte.
    wchar_t character = 0;
    // Alt (Meta): an Escape before the key, or the modifier in its sequence.
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
};

inline bool operator==(const Key& a, const Key& b) {
    return a.name == b.name && a.character == b.character && a.alt == b.alt && a.ctrl == b.ctrl &&
           a.shift == b.shift;
}

inline bool operator!=(const Key& a, const Key& b) {
    return !(a == b);
}

#endif
