// A line at the editor: kept, while it is edited, to what can be used, and
// as entered: the bytes typed, and the history.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>

#include "terminal/characterBytes.h"
#include "terminal/editorSession.h"
#include "terminal/typeAhead.h"

namespace {

// The most characters the line being edited holds; only the first
// maxLineLength bytes are used.
constexpr std::ptrdiff_t maxEditedLength = 4096;

} // namespace

bool isSearching(const LineInfoW& line) {
    return showsSearch({line.buffer, static_cast<std::size_t>(line.lastchar - line.buffer)});
}

// Keeps the line being edited to what the line used can be: at most
// maxEditedLength characters, of which every one has bytes in the locale (a
// change of case may make one that a single-byte encoding lacks, as the
// capital of y with diaeresis in ISO-8859-1). What a command put beyond
// the length is cut off the end; a character without bytes is taken out.
void tidyLine(EditLine* editor) {
    if (isSearching(*el_wline(editor))) {
        return;
    }
    const auto at = [editor]() {
        const LineInfoW& line = *el_wline(editor);
        return std::pair{line.cursor - line.buffer, line.lastchar - line.buffer};
    };
    const auto moveTo = [editor, &at](std::ptrdiff_t place) {
        el_cursor(editor, static_cast<int>(place - at().first));
    };
    auto [cursor, length] = at();
    const std::ptrdiff_t found = length;
    // Only a single-byte encoding lacks characters that libedit can make.
    if (MB_CUR_MAX == 1) {
        for (std::ptrdiff_t place = length - 1; place >= 0; --place) {
            CharacterBytes bytes{};
            if (encodeCharacter(el_wline(editor)->buffer[place], bytes) == 0) {
                moveTo(place + 1);
                el_wdeletestr(editor, 1);
                cursor -= place < cursor ? 1 : 0;
                --length;
            }
        }
    }
    if (length > maxEditedLength) {
        moveTo(length);
        el_wdeletestr(editor, static_cast<int>(length - maxEditedLength));
        length = maxEditedLength;
    }
    if (length != found) {
        moveTo(std::min(cursor, length));
    }
}

ReadResult takeLine(const EditorSession& session, std::wstring_view text, LineBuffer& buffer) {
    // Every character used takes a byte of the buffer at least, so that the
    // history's copy of what was used needs no more room than that.
    static_assert(std::tuple_size_v<LineBuffer> == maxLineLength + 1);
    const std::size_t capacity = buffer.size() - 1;
    std::array<wchar_t, maxLineLength + 1> used{};
    std::size_t usedLength = 0;
    std::size_t size = 0;
    bool cut = false;
    for (const wchar_t character : text) {
        CharacterBytes bytes{};
        const std::size_t length = encodeCharacter(character, bytes);
        if (length == 0) {
            // Neither the line nor the history has a character without
            // bytes, however many of them the line holds.
            continue;
        }
        const std::size_t kept = std::min(length, capacity - size);
        std::memcpy(buffer.data() + size, bytes.data(), kept);
        size += kept;
        if (kept == length) {
            used[usedLength++] = character;
            continue;
        }
        // Of a character cut through, the history keeps the bytes used.
        for (std::size_t byte = 0; byte < kept; ++byte) {
            used[usedLength++] = escapedByte(static_cast<unsigned char>(bytes[byte]));
        }
        cut = true;
        break;
    }
    buffer[size] = '\0';
    used[usedLength] = L'\0';
    if (usedLength > 0) {
        HistEventW event{};
        history_w(session.history.get(), &event, H_ENTER, used.data());
    }
    return cut ? ReadResult::longLine : ReadResult::line;
}
