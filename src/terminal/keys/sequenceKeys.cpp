#include "terminal/keys/sequenceKeys.h"

#include <algorithm>
#include <array>

#include "base/characterClass.h"

namespace {

// Up to two numeric parameters (xterm's key and modifier), 0 where one is
// empty or missing; false for parameter bytes that are not digits and
// semicolons (a private marker, as answers have, or sub-parameters) or for
// more than two.
bool numericParameters(std::string_view bytes, std::array<int, 2>& values) {
    constexpr int largest = 1000;
    std::size_t count = 0;
    for (const char c : bytes) {
        if (c == ';' && ++count == values.size()) {
            return false;
        }
        if (c == ';') {
            continue;
        }
        if (!isDigit(static_cast<unsigned char>(c))) {
            return false;
        }
        values[count] = std::min(values[count] * 10 + (c - '0'), largest);
    }
    return true;
}

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8, Meta
// being Alt to the editor.
void addModifiers(int parameter, Key& key) {
    const int bits = std::max(parameter - 1, 0);
    key.shift = (bits & 1) != 0;
    key.alt = (bits & (2 | 8)) != 0;
    key.ctrl = (bits & 4) != 0;
}

// The arrows, in the order of their letters A to D (a to d in rxvt's
// arrows with Shift or Ctrl).
bool arrowOfLetter(unsigned char letter, unsigned char first, Key& key) {
    constexpr std::array<KeyName, 4> arrows{KeyName::up, KeyName::down, KeyName::right,
                                            KeyName::left};
    if (letter < first || letter >= first + arrows.size()) {
        return false;
    }
    key.name = arrows[letter - first];
    return true;
}

// The keys that a final letter names: the arrows, Home and End.
bool letterKey(unsigned char letter, Key& key) {
    if (letter == 'H' || letter == 'F') {
        key.name = letter == 'H' ? KeyName::home : KeyName::end;
        return true;
    }
    return arrowOfLetter(letter, 'A', key);
}

// F1 to F4 (or F5 for the Linux console), a letter each from P (from A).
bool functionOfLetter(unsigned char letter, unsigned char first, unsigned char last, Key& key) {
    if (letter < first || letter > last) {
        return false;
    }
    key.name = KeyName::function;
    key.character = static_cast<wchar_t>(letter - first + 1);
    return true;
}

// The VT220's numbers, which xterm and rxvt keep: ESC [ number ~.
bool numberedKey(int number, Key& key) {
    constexpr std::array<KeyName, 8> editingKeys{KeyName::home, KeyName::insert, KeyName::deleteKey,
                                                 KeyName::end,  KeyName::pageUp, KeyName::pageDown,
                                                 KeyName::home, KeyName::end};
    // F1 to F12; 16 and 22 are no key.
    constexpr std::array<int, 12> functionNumbers{11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    if (number >= 1 && number <= static_cast<int>(editingKeys.size())) {
        key.name = editingKeys[static_cast<std::size_t>(number - 1)];
        return true;
    }
    for (std::size_t at = 0; at < functionNumbers.size(); ++at) {
        if (functionNumbers[at] == number) {
            key.name = KeyName::function;
            key.character = static_cast<wchar_t>(at + 1);
            return true;
        }
    }
    return false;
}

// The bytes between the introducer (ESC [ or ESC O) and the final byte: the
// parameters, and the intermediates of a sequence that has some, which
// make it no key.
std::string_view parametersOf(std::string_view sequence) {
    constexpr std::size_t introducer = 2;
    return sequence.substr(introducer, sequence.size() - introducer - 1);
}

bool controlSequenceKey(std::string_view sequence, Key& key) {
    const std::string_view parameters = parametersOf(sequence);
    const auto final = static_cast<unsigned char>(sequence.back());
    std::array<int, 2> values{};
    if (!numericParameters(parameters, values)) {
        return false;
    }
    switch (final) {
    case '~':
        addModifiers(values[1], key);
        return numberedKey(values[0], key);
    // rxvt's: ^ with Ctrl, @ with Ctrl and Shift, $ with Shift.
    case '^':
    case '@':
    case '$':
        key.ctrl = final != '$';
        key.shift = final != '^';
        return numberedKey(values[0], key);
    // F3's ESC [ 1 ; modifier R is the cursor position report's shape, and
    // taken as one.
    case 'P':
    case 'Q':
    case 'S':
        addModifiers(values[1], key);
        return functionOfLetter(final, 'P', 'S', key);
    default:
        break;
    }
    // rxvt's arrows with Shift.
    if (parameters.empty() && arrowOfLetter(final, 'a', key)) {
        key.shift = true;
        return true;
    }
    addModifiers(values[1], key);
    return letterKey(final, key);
}

bool singleShiftKey(std::string_view sequence, Key& key) {
    if (!parametersOf(sequence).empty()) {
        return false;
    }
    const auto final = static_cast<unsigned char>(sequence.back());
    // rxvt's arrows with Ctrl.
    if (arrowOfLetter(final, 'a', key)) {
        key.ctrl = true;
        return true;
    }
    return functionOfLetter(final, 'P', 'S', key) || letterKey(final, key);
}

} // namespace

bool sequenceKey(std::string_view sequence, SequenceKind kind, Key& key) {
    key = Key{};
    switch (kind) {
    case SequenceKind::controlSequence:
        return controlSequenceKey(sequence, key);
    case SequenceKind::singleShift:
        return singleShiftKey(sequence, key);
    case SequenceKind::linuxFunction:
        return functionOfLetter(static_cast<unsigned char>(sequence.back()), 'A', 'E', key);
    case SequenceKind::string:
        break;
    }
    // A string the terminal sends.
    return false;
}
