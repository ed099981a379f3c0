/*
 * Finds a signal character in the type-ahead and drops what was typed before it, or notes how far
 * it looked for the next call.
 */
#include <unistd.h>

#include <algorithm>
#include <string>

#include "terminal/keys/keyDecoder.h"

namespace {

// The signal characters that are set.
std::string setCharacters(const SignalKeys& keys) {
    std::string characters;
    for (const unsigned char c : {keys.interrupt, keys.quit, keys.suspend}) {
        if (c != _POSIX_VDISABLE) {
            characters += static_cast<char>(c);
        }
    }
    return characters;
}

// Which one `byte`, one of the characters set, is.
SignalKey signalKeyOf(unsigned char byte, const SignalKeys& keys) {
    // Where two signals share a character, interrupt wins over quit, and quit over suspend.
    if (byte == keys.interrupt) {
        return SignalKey::interrupt;
    }
    return byte == keys.quit ? SignalKey::quit : SignalKey::suspend;
}

} // namespace

SignalKey takeSignalKey(TypeAhead& ahead, const SignalKeys& keys) {
    const std::string_view bytes(ahead.bytes.data(), ahead.end);
    const std::size_t at =
        bytes.find_first_of(setCharacters(keys), std::max(ahead.signalsFrom, ahead.start));
    if (at == std::string_view::npos) {
        ahead.signalsFrom = ahead.end;
        return SignalKey::none;
    }
    // `at` counts from the buffer's front: with `start` 10 and `at` 14, 5 bytes go.
    take(ahead, at + 1 - ahead.start);
    // An LF that comes next follows the signal character, not a CR, so it stays a key.
    ahead.afterCarriageReturn = false;
    ahead.signalsFrom = ahead.start;
    return signalKeyOf(static_cast<unsigned char>(bytes[at]), keys);
}
