/*
 * Scans the raw type-ahead bytes, before any key decoding, for the terminal's signal characters,
 * and holds back reading after a byte that may hand the terminal to another program. Both
 * functions work on the pending bytes of a TypeAhead, which also remembers where the signal scan
 * stopped.
 */
#include "terminal/keys/signalCharacters.h"

#include <unistd.h>

#include <string>

namespace {

// The signal characters that are set.
std::string setCharacters(const SignalCharacters& keys) {
    std::string characters;
    for (const unsigned char c : {keys.interrupt, keys.quit, keys.suspend}) {
        // An unset character must not enter the set, or a typed byte of that value would count as
        // a signal.
        if (c != _POSIX_VDISABLE) {
            characters += static_cast<char>(c);
        }
    }
    return characters;
}

// Which one `byte`, one of the characters set, is.
SignalCharacter signalCharacterOf(unsigned char byte, const SignalCharacters& keys) {
    if (byte == keys.interrupt) {
        return SignalCharacter::interrupt;
    }
    return byte == keys.quit ? SignalCharacter::quit : SignalCharacter::suspend;
}

// Whether `byte` may be the last one the program reads (see readsOn).
bool mayBeLastRead(unsigned char byte, const SignalCharacters& keys) {
    return byte == endOfInputByte ||
           (byte != _POSIX_VDISABLE && (byte == keys.quit || byte == keys.suspend));
}

} // namespace

bool readsOn(const TypeAhead& ahead, const SignalCharacters& keys) {
    const std::string_view bytes = ahead.pending();
    // The empty test comes first because back() needs at least one byte.
    return bytes.empty() || !mayBeLastRead(static_cast<unsigned char>(bytes.back()), keys);
}

SignalCharacter flushToSignalCharacter(TypeAhead& ahead, const SignalCharacters& keys) {
    const std::string_view bytes = ahead.pending();
    const std::size_t at =
        bytes.find_first_of(setCharacters(keys), ahead.scanFrom(TypeAhead::Scan::signals));
    if (at == std::string_view::npos) {
        // After 10 bytes without a match, the next call starts at offset 10.
        ahead.scannedTo(TypeAhead::Scan::signals, bytes.size());
        return SignalCharacter::none;
    }
    const auto found = static_cast<unsigned char>(bytes[at]);
    // A match at offset 3 takes 4 bytes, itself included.
    ahead.consume(at + 1);
    ahead.scannedTo(TypeAhead::Scan::signals, 0);
    return signalCharacterOf(found, keys);
}
