// libFuzzer target for the line editor's editing core: random keys on
// random lines. The input's first byte says how many history lines come
// first, each up to an LF, and whether the keys may leave the line being
// edited (the history walks and searches); every byte after them is a key.
// After every key the cursor stays within the line; every few keys, and
// after each line, the cursor stays within what the editor shows, the mark
// within the line, the line within maxEditedLength characters and the
// history within historyLength lines, and the line holds no CR, LF or NUL
// and no character that was neither a history line's nor typed (nor the
// other case of one typed: Alt-U, Alt-L, Alt-C). Where the keys never leave
// the line, undoing until nothing is left to undo gives the empty line every
// line begins with. A violation aborts so that the fuzzer keeps the input.

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "terminal/core/editor.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

Key characterKey(wchar_t character, bool alt = false) {
    Key key;
    key.character = character;
    key.alt = alt;
    return key;
}

// The characters beyond ASCII a key may type: Latin with its other case,
// one that has none in the locale, a combining accent, a wide character,
// C1 controls, a byte that began no character.
constexpr wchar_t others[] = {0xe9, 0xc9,  0xdf,  0x301,  0x4e2d, 0x80,
                              0x9f, 0x108, 0x1c6, 0xdcff, 0x200b};

// The keys readline binds after Escape, and a few it does not.
constexpr char altKeys[] = "bcdflnprtuy<>\\ .q3BDF\x08\x7f\x12\x07\x0c\x1d\x19\x09";

constexpr KeyName names[] = {KeyName::up,       KeyName::down,      KeyName::right,
                             KeyName::left,     KeyName::home,      KeyName::end,
                             KeyName::insert,   KeyName::deleteKey, KeyName::pageUp,
                             KeyName::pageDown, KeyName::function};

// One byte, one key: C0 controls and ASCII as they are, DEL, then Alt keys,
// keys with names and modifiers, and the characters beyond ASCII.
Key keyOf(std::uint8_t byte) {
    if (byte < 0x80) {
        return characterKey(static_cast<wchar_t>(byte));
    }
    if (byte < 0xa0) {
        const std::size_t index = (byte - 0x80U) % (sizeof altKeys - 1);
        return characterKey(static_cast<wchar_t>(static_cast<unsigned char>(altKeys[index])), true);
    }
    if (byte < 0xe0) {
        Key key;
        key.name = names[(byte - 0xa0U) % (sizeof names / sizeof names[0])];
        const unsigned modifiers = (byte - 0xa0U) / (sizeof names / sizeof names[0]);
        key.ctrl = (modifiers & 1U) != 0;
        key.alt = (modifiers & 2U) != 0;
        key.shift = (modifiers & 4U) != 0;
        key.character = 1;
        return key;
    }
    return characterKey(others[(byte - 0xe0U) % (sizeof others / sizeof others[0])]);
}

bool isLeavingCommand(Command command) {
    switch (command) {
    case Command::previousHistory:
    case Command::nextHistory:
    case Command::beginningOfHistory:
    case Command::endOfHistory:
    case Command::reverseSearch:
    case Command::forwardSearch:
    case Command::historySearchBackward:
    case Command::historySearchForward:
    case Command::operateAndGetNext:
        return true;
    default:
        return false;
    }
}

// Whether the key runs a command that leaves the line being edited for
// another. After Ctrl-V, Ctrl-] or Ctrl-X none does, but for an Alt key
// after Ctrl-V: its Escape goes in and the key without Alt then runs its
// command, as readline reads the byte after a quoted Escape as a key.
bool leavesTheLine(const Editor& editor, const Key& key) {
    if (editor.pending == Command::quotedInsert && key.name == KeyName::character && key.alt) {
        Key rest = key;
        rest.alt = false;
        return isLeavingCommand(commandFor(rest));
    }
    return editor.pending == Command::none && isLeavingCommand(commandFor(key));
}

constexpr std::size_t characterCount = 0x110000;

struct Run {
    Editor editor;
    std::size_t keys = 0;
    // Which characters were typed or recalled, by code point.
    std::vector<bool> typed = std::vector<bool>(characterCount);

    void allowOne(wchar_t character) {
        const auto code = static_cast<std::size_t>(character);
        require(code < characterCount, "a character of Unicode");
        typed[code] = true;
    }

    void allow(wchar_t character) {
        allowOne(character);
        allowOne(static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(character))));
        allowOne(static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(character))));
    }

    Step press(const Key& key) {
        if (key.name == KeyName::character) {
            allow(key.character);
        }
        if (key.alt) {
            allow(0x1b); // Ctrl-V then an Alt key puts in its Escape
        }
        const Step outcome = applyKey(editor, key);
        if (outcome == Step::accept) {
            const std::wstring_view line = acceptedLine(editor);
            require(line.find_first_of(std::wstring_view(L"\r\n\0", 3)) == std::wstring_view::npos,
                    "no line end or NUL in the line accepted");
            remember(editor, line);
        }
        if (outcome == Step::accept || outcome == Step::endOfInput) {
            beginLine(editor);
        }
        require(editor.line.cursor <= editor.line.text.size(), "the cursor within the line");
        // The whole line every few keys, which keeps long inputs quick.
        if (++keys % 8 == 0 || outcome != Step::done) {
            check();
        }
        return outcome;
    }

    void check() const {
        std::wstring shown;
        std::size_t cursor = 0;
        shownText(editor, shown, cursor);
        require(cursor <= shown.size(), "the cursor within what is shown");
        const std::wstring& line = editor.line.text;
        require(editor.line.cursor <= line.size(), "the cursor within the line");
        require(editor.line.mark <= line.size(), "the mark within the line");
        require(line.size() <= maxEditedLength, "the line within its bound");
        require(editor.history.lines.size() <= historyLength, "the history within its bound");
        for (const wchar_t character : line) {
            require(character != L'\r' && character != L'\n' && character != 0,
                    "no line end or NUL in the line");
            require(typed[static_cast<std::size_t>(character)],
                    "every character typed or recalled");
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    require(utf8, "the C.UTF-8 locale");
    if (size < 1) {
        return 0;
    }
    Run run;
    beginLine(run.editor);
    const bool staysOnTheLine = (data[0] & 0x80) != 0;
    std::size_t historyLines = data[0] & 0x7f;
    std::size_t at = 1;
    std::wstring line;
    for (; at < size && historyLines > 0; ++at) {
        if (data[at] == '\n') {
            remember(run.editor, line);
            line.clear();
            --historyLines;
            continue;
        }
        const Key key = keyOf(data[at]);
        if (key.name == KeyName::character && key.character >= L' ' && !key.alt) {
            line += key.character;
            run.allow(key.character);
        }
    }
    beginLine(run.editor);
    for (; at < size; ++at) {
        const Key key = keyOf(data[at]);
        if (staysOnTheLine && leavesTheLine(run.editor, key)) {
            continue;
        }
        run.press(key);
    }
    run.check();
    if (!staysOnTheLine) {
        return 0;
    }
    if (isSearching(run.editor) || run.editor.pending != Command::none) {
        Key left;
        left.name = KeyName::left;
        run.press(left);
    }
    const std::size_t steps = run.editor.line.undo.entries.size();
    // Undo rings once there is nothing left to undo.
    const auto undoes = [&run]() {
        const Step step = run.press(characterKey(0x1f));
        return step != Step::ding && step != Step::abort;
    };
    for (std::size_t undo = 0; undo <= steps && undoes(); ++undo) {
    }
    run.check();
    require(run.editor.line.text.empty(), "undoing every step gives the empty line");
    return 0;
}
