/*
 * Turns a compact key notation into Key values, feeds them to an Editor and compares the line and
 * cursor that result. A notation string is split at white space by keysOf, and its keys go one by
 * one through press, which also does the session's part after an accepted line, so a row can run
 * on past Enter. The fixture and both expectRow functions share that path and differ in how they
 * set up the editor and what they read back. The same notation, shortened and stripped of
 * punctuation, gives the parameterized tests their names.
 */
#include "editingKeys.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "terminal/characters/characterBytes.h"

namespace {

Key characterKey(wchar_t character, bool alt = false) {
    Key key;
    key.character = character;
    key.alt = alt;
    return key;
}

// The flags come in the order ctrl, alt, shift, so M-Left is (left, false, true) and C-S-Left is
// (left, true, false, true).
Key namedKey(KeyName name, bool ctrl = false, bool alt = false, bool shift = false) {
    Key key;
    key.name = name;
    key.ctrl = ctrl;
    key.alt = alt;
    key.shift = shift;
    return key;
}

const std::map<std::wstring, Key>& namedKeys() {
    // Built once, at the first call, and looked up by the whole word, case included. DEL is the
    // character 0x7f, while Delete is a named key: the two are different input.
    static const std::map<std::wstring, Key> keys = {
        {L"Left", namedKey(KeyName::left)},
        {L"Right", namedKey(KeyName::right)},
        {L"Up", namedKey(KeyName::up)},
        {L"Down", namedKey(KeyName::down)},
        {L"Home", namedKey(KeyName::home)},
        {L"End", namedKey(KeyName::end)},
        {L"Delete", namedKey(KeyName::deleteKey)},
        {L"Insert", namedKey(KeyName::insert)},
        {L"PgUp", namedKey(KeyName::pageUp)},
        {L"PgDn", namedKey(KeyName::pageDown)},
        {L"F1", namedKey(KeyName::function)},
        {L"C-Left", namedKey(KeyName::left, true)},
        {L"C-Right", namedKey(KeyName::right, true)},
        {L"M-Left", namedKey(KeyName::left, false, true)},
        {L"M-Right", namedKey(KeyName::right, false, true)},
        {L"S-Left", namedKey(KeyName::left, false, false, true)},
        {L"S-Right", namedKey(KeyName::right, false, false, true)},
        {L"C-S-Left", namedKey(KeyName::left, true, false, true)},
        {L"C-Delete", namedKey(KeyName::deleteKey, true)},
        {L"M-Delete", namedKey(KeyName::deleteKey, false, true)},
        {L"RET", characterKey(L'\r')},
        {L"LF", characterKey(L'\n')},
        {L"TAB", characterKey(L'\t')},
        {L"DEL", characterKey(0x7f)},
        {L"BS", characterKey(0x08)},
        {L"ESC", characterKey(0x1b)},
        {L"SPC", characterKey(L' ')},
        {L"C-SPC", characterKey(0)},
        {L"M-DEL", characterKey(0x7f, true)},
        {L"M-BS", characterKey(0x08, true)},
        {L"M-SPC", characterKey(L' ', true)},
        {L"M-RET", characterKey(L'\r', true)},
    };
    return keys;
}

// C-x, M-x and M-C-x; B-ff, a byte that begins no character.
Key modifiedKey(std::wstring_view word) {
    // Exactly two hex digits follow B-, so B-ff gives the byte 255, passed through escapedByte to
    // become a character. std::stoi throws if the first of them is no hex digit.
    if (word.size() == 4 && word.substr(0, 2) == L"B-") {
        return characterKey(escapedByte(
            static_cast<unsigned char>(std::stoi(std::wstring(word.substr(2)), nullptr, 16))));
    }
    bool alt = false;
    if (word.substr(0, 2) == L"M-") {
        alt = true;
        word.remove_prefix(2);
    }
    if (word.size() == 3 && word.substr(0, 2) == L"C-") {
        // Control is folded into the character and key.ctrl stays as it was: a is 0x61 and C-a
        // becomes 1, _ is 0x5f and C-_ becomes 0x1f. With M- already removed, M-C-h arrives here
        // as C-h and gives 8 with alt set.
        return characterKey(static_cast<wchar_t>(word[2] & 0x1f), alt);
    }
    if (alt && word.size() == 1) {
        return characterKey(word[0], true);
    }
    // The failure is not fatal: the test goes on with a question mark in place of the key, but is
    // reported as failed.
    ADD_FAILURE() << "no key is written so";
    return characterKey(L'?');
}

} // namespace

std::vector<Key> keysOf(std::wstring_view notation) {
    std::vector<Key> keys;
    std::wistringstream words{std::wstring(notation)};
    std::wstring word;
    while (words >> word) {
        // Quoted text ends at the next white space, so a space has to be written as SPC. A single
        // character without the quote is not typed but ends as a failure in modifiedKey.
        if (word[0] == L'\'') {
            for (const wchar_t character : word.substr(1)) {
                keys.push_back(characterKey(character));
            }
        } else if (const auto named = namedKeys().find(word); named != namedKeys().end()) {
            keys.push_back(named->second);
        } else {
            // The table has to be tried first: modifiedKey takes one character after its prefix
            // and would refuse words such as C-Left or M-DEL.
            keys.push_back(modifiedKey(word));
        }
    }
    return keys;
}

namespace {

std::string narrow(const std::wstring& text) {
    std::string bytes;
    for (const wchar_t character : text) {
        // Characters outside printable ASCII become question marks, so the printed row does not
        // depend on the locale.
        bytes += character >= 0x20 && character < 0x7f ? static_cast<char>(character) : '?';
    }
    return bytes;
}

// Text as a part of a test's name: letters and digits as they are, the
// signs of arithmetic and the brackets as words, other characters as their
// code, words apart by one underscore.
std::string nameOf(std::wstring_view text) {
    static const std::map<wchar_t, const char*> words = {
        {L'+', "plus"},  {L'*', "times"}, {L'/', "slash"}, {L'.', "dot"},  {L'=', "eq"},
        {L'^', "caret"}, {L'<', "lt"},    {L'>', "gt"},    {L'[', "lsb"},  {L']', "rsb"},
        {L'(', "lp"},    {L')', "rp"},    {L'?', "qm"},    {L'\\', "bsl"}, {L';', "semi"},
    };
    std::string name;
    bool apart = false;
    const auto add = [&](const std::string& word) {
        // The underscore is written only when a further word comes, so a name neither begins nor
        // ends with one and several separators in a row give one: 12*34 becomes 12_times_34.
        if (apart && !name.empty()) {
            name += '_';
        }
        name += word;
        apart = false;
    };
    for (const wchar_t character : text) {
        const auto word = words.find(character);
        if ((character >= L'a' && character <= L'z') || (character >= L'A' && character <= L'Z') ||
            (character >= L'0' && character <= L'9')) {
            add(std::string(1, static_cast<char>(character)));
        } else if (word != words.end()) {
            apart = true;
            add(word->second);
            apart = true;
        } else if (character >= 0x80) {
            std::ostringstream code;
            code << "U" << std::hex << std::uppercase << static_cast<unsigned long>(character);
            apart = true;
            add(code.str());
            apart = true;
        } else {
            // Other ASCII characters, such as space, minus and quote, only separate: 5-6 becomes
            // 5_6. GoogleTest wants distinct names within a suite, so two rows must not differ in
            // these characters alone.
            apart = true;
        }
    }
    return name;
}

// Keys as a part of a test's name: a key or a pair of keys pressed again
// and again is named once, with how often (C_w_C_b_x11).
std::string keysName(std::wstring_view notation) {
    std::vector<std::wstring> keys;
    std::wistringstream words{std::wstring(notation)};
    for (std::wstring key; words >> key;) {
        keys.push_back(key);
    }
    const auto same = [&keys](std::size_t a, std::size_t b, std::size_t length) {
        // The bound is checked before the iterators are formed; a lies before b in the calls
        // below, so it covers both ranges.
        return b + length <= keys.size() &&
               std::equal(keys.begin() + static_cast<std::ptrdiff_t>(a),
                          keys.begin() + static_cast<std::ptrdiff_t>(a + length),
                          keys.begin() + static_cast<std::ptrdiff_t>(b));
    };
    std::wstring named;
    for (std::size_t at = 0; at < keys.size();) {
        std::size_t period = 1;
        std::size_t times = 1;
        for (const std::size_t length : {1U, 2U}) {
            std::size_t count = 1;
            while (same(at, at + count * length, length)) {
                ++count;
            }
            // Two presses are spelled out and three or more are counted. A pair wins only with
            // more repeats than the single key: six equal keys are one key x6, not a pair x3,
            // while C-w C-b three times has no single run and becomes C_w_C_b_x3.
            if (count > 2 && count > times) {
                period = length;
                times = count;
            }
        }
        for (std::size_t key = at; key < at + period; ++key) {
            named += keys[key] + L" ";
        }
        if (times > 1) {
            named += L"x" + std::to_wstring(times) + L" ";
        }
        // Steps over what was just named; both factors are at least 1, so the loop ends.
        at += period * times;
    }
    return nameOf(named);
}

} // namespace

std::string editRowName(const testing::TestParamInfo<EditRow>& info) {
    const EditRow& row = info.param;
    const std::string line = row.line.empty() ? "nothing" : nameOf(row.line);
    return keysName(row.keys) + "_at_" + std::to_string(row.cursor) + "_in_" + line;
}

std::string historyRowName(const testing::TestParamInfo<HistoryRow>& info) {
    const HistoryRow& row = info.param;
    const std::string last = row.history.empty() ? "nothing" : nameOf(row.history.back());
    return keysName(row.keys) + "_after_" + std::to_string(row.history.size()) + "_lines_to_" +
           last;
}

Key withModifiers(wchar_t character, bool ctrl, bool shift) {
    Key key = characterKey(character);
    // Here ctrl is a flag beside the unchanged character, unlike C-a in the notation, which
    // becomes a control character.
    key.ctrl = ctrl;
    key.shift = shift;
    return key;
}

void PrintTo(const EditRow& row, std::ostream* os) {
    *os << "\"" << narrow(row.line) << "\" at " << row.cursor << ", " << narrow(row.keys);
}

void PrintTo(const HistoryRow& row, std::ostream* os) {
    *os << row.history.size() << " lines, " << narrow(row.keys);
}

Step press(Editor& editor, const Key& key) {
    const Step outcome = applyKey(editor, key);
    if (outcome == Step::accept) {
        // The accepted line is taken and remembered before beginLine starts the next one. The
        // caller still gets Step::accept.
        remember(editor, acceptedLine(editor));
        beginLine(editor);
    }
    return outcome;
}

void EditingTest::SetUp() {
    // setlocale returns null where the system lacks this locale; the fatal assertion then keeps
    // the test body from running.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    beginLine(editor);
}

void EditingTest::TearDown() {
    // The locale belongs to the whole process, so it goes back to the one a program starts with
    // before other tests run.
    std::setlocale(LC_CTYPE, "C");
}

void EditingTest::start(std::wstring_view text, std::size_t at) {
    editor.line.text = text;
    editor.line.cursor = at;
}

Step EditingTest::type(std::wstring_view notation) {
    // An empty notation returns done; otherwise each key overwrites the outcome of the one before.
    Step outcome = Step::done;
    for (const Key& key : keysOf(notation)) {
        outcome = press(editor, key);
    }
    return outcome;
}

void EditingTest::enterLines(const std::vector<std::wstring>& lines) {
    for (const std::wstring& text : lines) {
        for (const wchar_t character : text) {
            // The characters bypass the notation, so spaces and quotes in a line are typed as they
            // are.
            press(editor, characterKey(character));
        }
        EXPECT_EQ(press(editor, characterKey(L'\r')), Step::accept);
    }
}

std::wstring EditingTest::line() const {
    return editor.line.text;
}

std::size_t EditingTest::cursor() const {
    return editor.line.cursor;
}

void expectRow(Editor& editor, const EditRow& row) {
    editor.line.text = row.line;
    editor.line.cursor = row.cursor;
    for (const Key& key : keysOf(row.keys)) {
        press(editor, key);
    }
    EXPECT_EQ(editor.line.text, row.expected);
    EXPECT_EQ(editor.line.cursor, row.expectedCursor);
}

void expectRow(Editor& editor, const HistoryRow& row) {
    for (const std::wstring& line : row.history) {
        for (const wchar_t character : line) {
            press(editor, characterKey(character));
        }
        // An empty history line is Enter alone.
        press(editor, characterKey(L'\r'));
    }
    for (const Key& key : keysOf(row.keys)) {
        press(editor, key);
    }
    std::wstring shown;
    std::size_t cursor = 0;
    // Compares what the editor displays, text and cursor both filled in by shownText, rather than
    // editor.line as the other overload does.
    shownText(editor, shown, cursor);
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(cursor, row.cursor);
}
