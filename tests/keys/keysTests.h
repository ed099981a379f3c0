#ifndef INFIX_CALC_TESTS_KEYS_KEYS_TESTS_H
#define INFIX_CALC_TESTS_KEYS_KEYS_TESTS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/keys/keyDecoder.h"
#include "utf8Locale.h"

// What the tests of the keys share: bytes put in as a reader puts them,
// keys taken, and keys written short.

// Keys as the failures show them.
inline void PrintTo(const Key& key, std::ostream* os) {
    *os << "{" << static_cast<int>(key.name) << " U+" << std::hex
        << static_cast<unsigned long>(key.character) << std::dec << (key.shift ? " shift" : "")
        << (key.alt ? " alt" : "") << (key.ctrl ? " ctrl" : "") << "}";
}

using Keys = std::vector<Key>;

// One read in a list of reads that means instead: a while passes with
// nothing read, as the reader waits for keys and none come.
inline const std::string aWhile = "(a while)";

// What arrives in `reads`, taken as keys as the reader takes them: each
// read put in as far as it fits, then every key taken that can be.
struct Decoded {
    Keys keys;
    std::string left; // the bytes kept, not yet keys
};

inline std::size_t receive(TypeAhead& ahead, std::string_view bytes) {
    std::size_t room = 0;
    char* const into = ahead.roomFor(room);
    const std::size_t count = std::min(room, bytes.size());
    std::memcpy(into, bytes.data(), count);
    ahead.received(count);
    return count;
}

inline Decoded decode(const std::vector<std::string>& reads,
                      LoneEscape lone = LoneEscape::metaPrefix) {
    TypeAhead ahead;
    Decoded decoded;
    const auto takeAll = [&]() {
        Key key;
        while (takeKey(ahead, key, lone) == Take::key) {
            decoded.keys.push_back(key);
        }
    };
    for (const std::string& read : reads) {
        if (read == aWhile) {
            ahead.notePause(true);
            takeAll();
            continue;
        }
        std::string_view rest = read;
        do {
            rest.remove_prefix(receive(ahead, rest));
            takeAll();
        } while (!rest.empty());
    }
    decoded.left = std::string(ahead.pending());
    return decoded;
}

inline Key character(wchar_t c) {
    Key key;
    key.character = c;
    return key;
}

inline Key alt(Key key) {
    key.alt = true;
    return key;
}

// A key with a name, and its modifiers: S Shift, A Alt, C Ctrl.
inline Key named(KeyName name, std::string_view modifiers = "") {
    Key key;
    key.name = name;
    key.shift = modifiers.find('S') != std::string_view::npos;
    key.alt = modifiers.find('A') != std::string_view::npos;
    key.ctrl = modifiers.find('C') != std::string_view::npos;
    return key;
}

inline Key function(int number, std::string_view modifiers = "") {
    Key key = named(KeyName::function, modifiers);
    key.character = number;
    return key;
}

// One key a character.
inline Keys text(std::wstring_view characters) {
    Keys keys;
    for (const wchar_t c : characters) {
        keys.push_back(character(c));
    }
    return keys;
}

inline Keys operator+(Keys keys, const Keys& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

struct Row {
    const char* what;
    std::vector<std::string> reads;
    Keys keys;
    std::string left;
};

inline void expectRows(const std::vector<Row>& rows, LoneEscape lone = LoneEscape::metaPrefix) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Decoded decoded = decode(row.reads, lone);
        EXPECT_EQ(decoded.keys, row.keys);
        EXPECT_EQ(decoded.left, row.left);
    }
}

// Takes every key there is.
inline Keys takeAll(TypeAhead& ahead) {
    Keys keys;
    Key key;
    while (takeKey(ahead, key) == Take::key) {
        keys.push_back(key);
    }
    return keys;
}

// Puts `bytes` into `ahead` over and over (`repeat`) or once, read after
// read, until it has no room; how many bytes it took.
inline std::size_t fill(TypeAhead& ahead, std::string_view bytes, bool repeat = false) {
    std::size_t total = 0;
    std::size_t count = 0;
    do {
        count = receive(ahead, bytes.substr(repeat ? 0 : total));
        total += count;
    } while (count > 0);
    return total;
}

#endif
