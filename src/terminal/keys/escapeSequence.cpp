#include "terminal/keys/escapeSequence.h"

#include <algorithm>

#include "base/characterClass.h"

namespace {

constexpr unsigned char bell = 0x07;

// Where the bytes after the introducer (ESC [, ESC O, ESC ], ...) begin.
constexpr std::size_t afterIntroducer = 2;

unsigned char byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

bool isParameter(unsigned char c) {
    return c >= 0x30 && c <= 0x3F;
}

bool isIntermediate(unsigned char c) {
    return c >= 0x20 && c <= 0x2F;
}

bool isFinal(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}

// OSC (ESC ]), DCS (ESC P), APC (ESC _), PM (ESC ^) and SOS (ESC X).
bool isStringIntroducer(unsigned char c) {
    return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}

// What a command string holds: format effectors and graphic characters
// (ECMA-48), and the bytes of UTF-8 characters, which xterm's answers may
// hold (a window title).
bool isCommandStringByte(unsigned char c) {
    return (c >= 0x08 && c <= 0x0D) || (c >= 0x20 && c != 0x7F);
}

bool areDigits(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return isDigit(static_cast<unsigned char>(c)); });
}

// rxvt sends Shift with Insert, Delete, Home, End, Page Up and Page Down as
// ESC [ number $, with no final byte after the $, which ECMA-48 has as an
// intermediate byte; no terminal's answer is a number and a $ then a
// final byte.
bool endsRxvtShiftKey(std::string_view bytes, std::size_t at) {
    return byteAt(bytes, at) == '$' && at > afterIntroducer &&
           areDigits(bytes.substr(afterIntroducer, at - afterIntroducer));
}

// The end of a CSI or SS3 sequence, looked for from `from`.
SequenceEnd controlSequenceEnd(std::string_view bytes, std::size_t from, SequenceKind kind) {
    // After an intermediate byte, no parameter byte.
    bool afterIntermediate = isIntermediate(byteAt(bytes, from - 1));
    for (std::size_t at = from; at < bytes.size(); ++at) {
        const unsigned char c = byteAt(bytes, at);
        const bool rxvtShift = kind == SequenceKind::controlSequence && !afterIntermediate &&
                               endsRxvtShiftKey(bytes, at);
        if (isFinal(c) || rxvtShift) {
            return {SequenceShape::whole, kind, at + 1};
        }
        if (isIntermediate(c)) {
            afterIntermediate = true;
        } else if (!isParameter(c) || afterIntermediate) {
            return {};
        }
    }
    return {SequenceShape::incomplete, kind, bytes.size()};
}

// The Linux console's ESC [ [ and a letter.
SequenceEnd linuxFunctionEnd(std::string_view bytes) {
    constexpr std::size_t length = 4;
    if (bytes.size() < length) {
        return {SequenceShape::incomplete, SequenceKind::linuxFunction, bytes.size()};
    }
    if (!isFinal(byteAt(bytes, length - 1))) {
        return {};
    }
    return {SequenceShape::whole, SequenceKind::linuxFunction, length};
}

// The end of a string, at its ST or BEL, looked for from `from`.
SequenceEnd stringEnd(std::string_view bytes, std::size_t from) {
    // Only a command string is bound to ECMA-48's bytes; SOS holds any.
    const bool commandString = bytes[1] != 'X';
    for (std::size_t at = from; at < bytes.size(); ++at) {
        const unsigned char c = byteAt(bytes, at);
        if (c == bell) {
            return {SequenceShape::whole, SequenceKind::string, at + 1};
        }
        if (c == escByte) {
            if (at + 1 == bytes.size()) {
                return {SequenceShape::incomplete, SequenceKind::string, at};
            }
            if (bytes[at + 1] != '\\') {
                return {};
            }
            return {SequenceShape::whole, SequenceKind::string, at + 2};
        }
        if (commandString && !isCommandStringByte(c)) {
            return {};
        }
    }
    return {SequenceShape::incomplete, SequenceKind::string, bytes.size()};
}

SequenceEnd afterEscape(std::string_view bytes, std::size_t checked);

// A CSI or SS3 sequence after one more Escape.
SequenceEnd prefixedEnd(std::string_view bytes, std::size_t checked) {
    if (bytes.size() == afterIntroducer) {
        return {SequenceShape::incomplete, SequenceKind::controlSequence, bytes.size()};
    }
    if (bytes[2] != '[' && bytes[2] != 'O') {
        return {};
    }
    SequenceEnd inner = afterEscape(bytes.substr(1), checked == 0 ? 0 : checked - 1);
    ++inner.length;
    inner.altPrefix = true;
    return inner;
}

SequenceEnd afterEscape(std::string_view bytes, std::size_t checked) {
    if (bytes.size() < afterIntroducer) {
        return {SequenceShape::incomplete, SequenceKind::controlSequence, bytes.size()};
    }
    const std::size_t from = std::max(checked, afterIntroducer);
    const unsigned char introducer = byteAt(bytes, 1);
    if (introducer == '[' && bytes.size() > afterIntroducer && bytes[2] == '[') {
        return linuxFunctionEnd(bytes);
    }
    if (introducer == '[') {
        return controlSequenceEnd(bytes, from, SequenceKind::controlSequence);
    }
    if (introducer == 'O') {
        return controlSequenceEnd(bytes, from, SequenceKind::singleShift);
    }
    if (introducer == escByte) {
        return prefixedEnd(bytes, checked);
    }
    if (isStringIntroducer(introducer)) {
        return stringEnd(bytes, from);
    }
    return {};
}

} // namespace

SequenceEnd sequenceEnd(std::string_view bytes, std::size_t checked) {
    const std::string_view bounded = bytes.substr(0, maxSequenceLength);
    SequenceEnd end = afterEscape(bounded, checked);
    if (end.shape == SequenceShape::incomplete && bounded.size() == maxSequenceLength) {
        return {};
    }
    return end;
}
