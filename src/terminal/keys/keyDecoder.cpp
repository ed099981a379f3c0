#include "terminal/keys/keyDecoder.h"

#include "terminal/characters/characterBytes.h"
#include "terminal/keys/escapeSequence.h"
#include "terminal/keys/sequenceKeys.h"

namespace {

constexpr wchar_t carriageReturn = L'\r';

// What the bytes at the start of the type-ahead are.
enum class Found {
    key,        // a key, of `length` bytes
    dropped,    // a sequence or string of `length` bytes that is no key
    incomplete, // what may still become more: wait a while for the rest
    prefix,     // what is sure to become more: wait for the rest however long
};

struct Step {
    Found found = Found::incomplete;
    std::size_t length = 0;
};

// The character at `at`, a key; with `waited`, the start of one that has
// not come whole is its first byte, escaped.
Step characterAt(std::string_view bytes, std::size_t at, bool waited, Key& key) {
    wchar_t character = 0;
    std::size_t length = decodeCharacter(bytes.substr(at), character);
    if (length == 0) {
        if (!waited) {
            return {};
        }
        character = escapedByte(static_cast<unsigned char>(bytes[at]));
        length = 1;
    }
    key = Key{};
    key.character = character;
    return {Found::key, at + length};
}

// Whether the Escape that `bytes` begin with, or the key sequence it
// begins, waits for its rest however long that takes, as readline's key
// sequences do: an Escape alone as the Meta prefix, and a CSI or SS3 key
// (`end` incomplete), whose bytes may come apart. A string, and what
// follows two Escapes, may be keys a person typed (Alt-P, Alt-Escape):
// those wait a while.
bool waitsForItsRest(std::string_view bytes, const SequenceEnd& end, LoneEscape lone) {
    if (bytes.size() == 1) {
        return lone == LoneEscape::metaPrefix;
    }
    return end.kind != SequenceKind::string && !end.altPrefix && bytes[1] != escByte;
}

// What begins with an Escape: a sequence, whole or not, or the Escape as a
// key of its own or as Alt with the next one.
Step escapeAt(TypeAhead& ahead, Key& key, LoneEscape lone) {
    const std::string_view bytes = ahead.pending();
    const SequenceEnd end = sequenceEnd(bytes, ahead.sequenceChecked());
    if (end.shape == SequenceShape::whole) {
        const std::size_t prefix = end.altPrefix ? 1 : 0;
        const std::string_view sequence = bytes.substr(prefix, end.length - prefix);
        const bool isKey = sequenceKey(sequence, end.kind, key);
        key.alt = key.alt || end.altPrefix;
        return {isKey ? Found::key : Found::dropped, end.length};
    }
    if (end.shape == SequenceShape::incomplete && waitsForItsRest(bytes, end, lone)) {
        ahead.noteSequenceChecked(end.length);
        return {Found::prefix, 0};
    }
    if (end.shape == SequenceShape::incomplete && !ahead.waitedEnough()) {
        ahead.noteSequenceChecked(end.length);
        return {};
    }
    // No sequence, or what began one and waited in vain: keys.
    if (bytes.size() == 1) {
        key = Key{};
        key.character = static_cast<unsigned char>(escByte);
        return {Found::key, 1};
    }
    const Step step = characterAt(bytes, 1, ahead.waitedEnough(), key);
    key.alt = true;
    return step;
}

bool isEnter(const Key& key) {
    return key.name == KeyName::character && key.character == carriageReturn && !key.alt;
}

} // namespace

Take takeKey(TypeAhead& ahead, Key& key, LoneEscape lone) {
    while (!ahead.pending().empty()) {
        if (ahead.consumeLineFeedAfterEnter()) {
            continue;
        }
        const std::string_view bytes = ahead.pending();
        const Step step = bytes.front() == escByte
                              ? escapeAt(ahead, key, lone)
                              : characterAt(bytes, 0, ahead.waitedEnough(), key);
        if (step.found == Found::incomplete) {
            return Take::waitAWhile;
        }
        if (step.found == Found::prefix) {
            return Take::wait;
        }
        ahead.consume(step.length);
        if (step.found == Found::key) {
            if (isEnter(key)) {
                ahead.noteEnter();
            }
            return Take::key;
        }
    }
    return Take::wait;
}
