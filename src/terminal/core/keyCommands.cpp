#include "terminal/core/keyCommands.h"

#include <array>
#include <utility>

#include "terminal/characters/characterKinds.h"

namespace {

constexpr wchar_t deleteCharacter = 0x7f;

bool isPlain(const Key& key) {
    return !key.alt && !key.ctrl && !key.shift;
}

wchar_t lowerAscii(wchar_t character) {
    return character >= L'A' && character <= L'Z' ? character - L'A' + L'a' : character;
}

// The keys of readline's emacs_standard_keymap below U+0020, and DEL.
Command controlCommand(wchar_t character) {
    switch (character) {
    case control('@'):
        return Command::setMark;
    case control('A'):
        return Command::beginningOfLine;
    case control('B'):
        return Command::backwardChar;
    case control('D'):
        return Command::deleteCharOrEnd;
    case control('E'):
        return Command::endOfLine;
    case control('F'):
        return Command::forwardChar;
    case control('G'):
        return Command::abort;
    case control('H'):
        return Command::backwardDeleteChar;
    // Tab: readline completes; the calculator has nothing to complete, and
    // python3's readline binds Tab to self-insert likewise.
    case control('I'):
        return Command::selfInsert;
    case control('J'):
        return Command::acceptLine;
    case control('K'):
        return Command::killLine;
    case control('L'):
        return Command::clearScreen;
    case control('M'):
        return Command::acceptLine;
    case control('N'):
        return Command::nextHistory;
    case control('O'):
        return Command::operateAndGetNext;
    case control('P'):
        return Command::previousHistory;
    case control('Q'):
        return Command::quotedInsert;
    case control('R'):
        return Command::reverseSearch;
    case control('S'):
        return Command::forwardSearch;
    case control('T'):
        return Command::transposeChars;
    case control('U'):
        return Command::unixLineDiscard;
    case control('V'):
        return Command::quotedInsert;
    case control('W'):
        return Command::unixWordRubout;
    case control('X'):
        return Command::prefixCtrlX;
    case control('Y'):
        return Command::yank;
    // Escape alone: the start of an Alt key that never came.
    case control('['):
        return Command::nothing;
    case control(']'):
        return Command::characterSearch;
    case control('_'):
        return Command::undo;
    case deleteCharacter:
        return Command::backwardDeleteChar;
    default:
        return Command::unbound;
    }
}

// readline's emacs_meta_keymap; an upper-case letter is its lower case.
Command altCommand(wchar_t character) {
    switch (lowerAscii(character)) {
    case control('G'):
        return Command::abort;
    case control('H'):
    case deleteCharacter:
        return Command::backwardKillWord;
    case control('L'):
        return Command::clearDisplay;
    case control('R'):
    case L'r':
        return Command::revertLine;
    case control(']'):
        return Command::backwardCharacterSearch;
    case L' ':
        return Command::setMark;
    case L'<':
        return Command::beginningOfHistory;
    case L'>':
        return Command::endOfHistory;
    case L'\\':
        return Command::deleteHorizontalSpace;
    case L'b':
        return Command::backwardWord;
    case L'c':
        return Command::capitalizeWord;
    case L'd':
        return Command::killWord;
    case L'f':
        return Command::forwardWord;
    case L'l':
        return Command::downcaseWord;
    case L'n':
        return Command::historySearchForward;
    case L'p':
        return Command::historySearchBackward;
    case L't':
        return Command::transposeWords;
    case L'u':
        return Command::upcaseWord;
    case L'y':
        return Command::yankPop;
    // Completion (Alt-Tab, Escape Escape, Alt-=, Alt-?, Alt-*), vi mode
    // (Alt-Enter), the shell's words (Alt-., Alt-_, Alt-Ctrl-Y), tilde and
    // comment (Alt-~, Alt-&, Alt-#), and the numeric argument (Alt-0 to
    // Alt-9, Alt--), which the calculator does not take.
    case control('I'):
    case control('J'):
    case control('M'):
    case control('['):
    case control('Y'):
    case L'=':
    case L'?':
    case L'*':
    case L'.':
    case L'_':
    case L'~':
    case L'&':
    case L'#':
    case L'-':
    case L'0':
    case L'1':
    case L'2':
    case L'3':
    case L'4':
    case L'5':
    case L'6':
    case L'7':
    case L'8':
    case L'9':
        return Command::nothing;
    default:
        return Command::unbound;
    }
}

// The keys a terminal sends as escape sequences, as readline binds them
// (bind_arrow_keys, and the terminal's kh, @7 and kD); Ctrl and Alt with the
// arrows move by words, with Delete kill a word.
Command namedKeyCommand(const Key& key) {
    const bool plain = isPlain(key);
    const bool wordModifier = !key.shift && key.ctrl != key.alt;
    switch (key.name) {
    case KeyName::up:
        return plain ? Command::previousHistory : Command::nothing;
    case KeyName::down:
        return plain ? Command::nextHistory : Command::nothing;
    case KeyName::right:
        return plain          ? Command::forwardChar
               : wordModifier ? Command::forwardWord
                              : Command::nothing;
    case KeyName::left:
        return plain          ? Command::backwardChar
               : wordModifier ? Command::backwardWord
                              : Command::nothing;
    case KeyName::home:
        return plain ? Command::beginningOfLine : Command::nothing;
    case KeyName::end:
        return plain ? Command::endOfLine : Command::nothing;
    case KeyName::deleteKey:
        return plain ? Command::deleteChar : wordModifier ? Command::killWord : Command::nothing;
    // Insert (readline's overwrite-mode), PgUp, PgDn and the function keys.
    default:
        return Command::nothing;
    }
}

} // namespace

Key withControlCharacter(const Key& key) {
    Key plain = key;
    const wchar_t upper = key.character >= L'a' && key.character <= L'z'
                              ? key.character - L'a' + L'A'
                          : key.character == L' ' ? L'@'
                                                  : key.character;
    if (key.name == KeyName::character && key.ctrl && upper >= L'@' && upper <= L'_') {
        plain.character = control(static_cast<char>(upper));
        plain.ctrl = false;
    }
    return plain;
}

Command commandFor(const Key& key) {
    const Key plain = withControlCharacter(key);
    if (plain.name != KeyName::character) {
        return namedKeyCommand(plain);
    }
    const bool controlCharacter = isControlCharacter(plain.character);
    // Ctrl with a character that has no control character, Shift with a
    // control character (Shift-Tab); Shift with a character is the character.
    if (plain.ctrl || (plain.shift && controlCharacter)) {
        return Command::nothing;
    }
    if (plain.alt) {
        return altCommand(plain.character);
    }
    return controlCharacter ? controlCommand(plain.character) : Command::selfInsert;
}

Command ctrlXCommandFor(const Key& key) {
    const Key plain = withControlCharacter(key);
    if (plain.name != KeyName::character || !isPlain(plain)) {
        return Command::unbound;
    }
    switch (lowerAscii(plain.character)) {
    case control('G'):
        return Command::abort;
    case control('U'):
        return Command::undo;
    case control('X'):
        return Command::exchangePointAndMark;
    case deleteCharacter:
        return Command::backwardKillLine;
    // Reading the inputrc again, and keyboard macros.
    case control('R'):
    case L'(':
    case L')':
    case L'e':
        return Command::nothing;
    default:
        return Command::unbound;
    }
}

Command boundCommand(const Key& key, const TerminalCharacters& terminal) {
    const Command command = commandFor(key);
    if (key.name != KeyName::character || !isPlain(key) || command == Command::prefixCtrlX ||
        key.character == control('[')) {
        return command;
    }
    // Later bindings win, as readline makes them one after another.
    const std::array<std::pair<wchar_t, Command>, 4> bindings{{
        {terminal.erase, Command::backwardDeleteChar},
        {terminal.kill, Command::unixLineDiscard},
        {terminal.literalNext, Command::quotedInsert},
        {terminal.wordErase, Command::unixWordRubout},
    }};
    Command bound = command;
    for (const auto& [character, boundTo] : bindings) {
        if (character != noCharacter && character == key.character) {
            bound = boundTo;
        }
    }
    return bound;
}
