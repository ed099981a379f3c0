#include "terminal/session/enteredLine.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include "terminal/characters/characterBytes.h"

ReadResult deliverLine(Editor& editor, std::wstring_view text, LineBuffer& buffer) {
    // Every character used takes a byte of the buffer at least, so that the
    // history's copy of what was used needs no more room than that.
    static_assert(std::tuple_size_v<LineBuffer> == maxLineLength + 1);
    const std::size_t capacity = buffer.size() - 1;
    std::array<wchar_t, maxLineLength> used{};
    std::size_t usedLength = 0;
    std::size_t size = 0;
    bool cut = false;
    for (const wchar_t character : text) {
        CharacterBytes bytes{};
        const std::size_t length = encodeCharacter(character, bytes);
        if (length == 0) {
            continue;
        }
        const std::size_t kept = std::min(length, capacity - size);
        std::memcpy(buffer.data() + size, bytes.data(), kept);
        size += kept;
        if (kept == length) {
            used[usedLength++] = character;
            continue;
        }
        for (std::size_t byte = 0; byte < kept; ++byte) {
            used[usedLength++] = escapedByte(static_cast<unsigned char>(bytes[byte]));
        }
        cut = true;
        break;
    }
    buffer[size] = '\0';
    remember(editor, std::wstring_view(used.data(), usedLength));
    return cut ? ReadResult::longLine : ReadResult::line;
}
