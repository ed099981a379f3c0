#include <unistd.h>

#include <algorithm>

#include "terminal/keys/keyDecoder.h"

namespace {

bool isSignalCharacter(unsigned char byte, unsigned char character) {
    return character != _POSIX_VDISABLE && byte == character;
}

SignalKey signalKeyOf(unsigned char byte, const SignalKeys& keys) {
    if (isSignalCharacter(byte, keys.interrupt)) {
        return SignalKey::interrupt;
    }
    if (isSignalCharacter(byte, keys.quit)) {
        return SignalKey::quit;
    }
    if (isSignalCharacter(byte, keys.suspend)) {
        return SignalKey::suspend;
    }
    return SignalKey::none;
}

} // namespace

SignalKey takeSignalKey(TypeAhead& ahead, const SignalKeys& keys) {
    for (std::size_t at = std::max(ahead.signalsFrom, ahead.start); at < ahead.end; ++at) {
        const SignalKey found = signalKeyOf(static_cast<unsigned char>(ahead.bytes[at]), keys);
        if (found != SignalKey::none) {
            take(ahead, at + 1 - ahead.start);
            ahead.afterCarriageReturn = false;
            ahead.signalsFrom = ahead.start;
            return found;
        }
    }
    ahead.signalsFrom = ahead.end;
    return SignalKey::none;
}
