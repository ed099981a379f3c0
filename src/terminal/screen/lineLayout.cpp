#include "terminal/screen/lineLayout.h"

#include "terminal/characters/characterBytes.h"
#include "terminal/characters/characterKinds.h"

namespace {

// Puts the cells of one line in order, row after row.
struct Writer {
    LineLayout& layout;
    RowWalk rows;
    // The character being laid out has no cell of its own yet.
    bool firstToCome = false;
    // How the character being laid out is shown.
    Attribute attribute;

    void startCharacter() {
        layout.places.push_back(rows.at());
        firstToCome = true;
    }

    void markFirst() {
        if (firstToCome) {
            layout.places.back() = rows.at();
            firstToCome = false;
        }
    }

    void put(std::string_view bytes, int width) {
        if (!rows.fits(width)) {
            // A double-width character that does not fit: a space fills
            // the row, as terminals do it, and the character goes on.
            const bool first = firstToCome;
            firstToCome = false;
            const Attribute own = attribute;
            attribute = Attribute{};
            put(" ", 1);
            attribute = own;
            firstToCome = first;
        }
        markFirst();
        layout.cells.push_back(
            {rows.put(width), width, layout.bytes.size(), bytes.size(), attribute});
        layout.bytes.append(bytes);
    }

    // A mark that combines with the character before it.
    void combine(std::string_view bytes) {
        if (layout.cells.empty()) {
            put(bytes, 0);
            return;
        }
        layout.cells.back().size += bytes.size();
        layout.bytes.append(bytes);
    }
};

constexpr std::string_view hexDigits = "0123456789ABCDEF";

// \U+ and the code in as many hexadecimal digits as it takes, four at
// least: each character a cell.
void putCode(Writer& writer, wchar_t character) {
    writer.put("\\", 1);
    writer.put("U", 1);
    writer.put("+", 1);
    const auto code = codePoint(character);
    int shift = 12;
    while (shift < 28 && (code >> (shift + 4)) != 0) {
        shift += 4;
    }
    for (; shift >= 0; shift -= 4) {
        writer.put(hexDigits.substr((code >> shift) & 0xF, 1), 1);
    }
}

void putCharacter(Writer& writer, wchar_t character) {
    if (character == L'\t') {
        do {
            writer.put(" ", 1);
        } while (writer.rows.at().column % 8 != 0);
        return;
    }
    if (character == L'\n') {
        writer.rows.newline();
        return;
    }
    if (isControlCharacter(character)) {
        const char letter = character == 0x7F ? '?' : static_cast<char>(character + 0x40);
        writer.put("^", 1);
        writer.put(std::string_view(&letter, 1), 1);
        return;
    }
    if (isPrintableAscii(character)) {
        const char byte = static_cast<char>(character);
        writer.put(std::string_view(&byte, 1), 1);
        return;
    }
    // A character that the encoding cannot write has no bytes either.
    const int width = printableWidth(character);
    CharacterBytes bytes{};
    const std::size_t size = width < 0 ? 0 : encodeCharacter(character, bytes);
    if (size == 0) {
        putCode(writer, character);
    } else if (width == 0) {
        writer.combine(std::string_view(bytes.data(), size));
    } else {
        writer.put(std::string_view(bytes.data(), size), width);
    }
}

} // namespace

bool operator==(const Place& a, const Place& b) {
    return a.row == b.row && a.column == b.column;
}

bool operator!=(const Place& a, const Place& b) {
    return !(a == b);
}

void layOut(std::wstring_view line, int columns, LineLayout& layout) {
    layOut(line, {}, columns, layout);
}

void layOut(std::wstring_view line, const std::vector<Attribute>& attributes, int columns,
            LineLayout& layout) {
    layout.columns = columns;
    layout.bytes.clear();
    layout.cells.clear();
    layout.places.clear();
    layout.bytes.reserve(line.size());
    layout.cells.reserve(line.size());
    layout.places.reserve(line.size() + 1);
    Writer writer{layout, RowWalk(columns), false, Attribute{}};
    for (std::size_t index = 0; index < line.size(); ++index) {
        writer.attribute = index < attributes.size() ? attributes[index] : Attribute{};
        writer.startCharacter();
        putCharacter(writer, line[index]);
    }
    layout.end = writer.rows.at();
    layout.places.push_back(layout.end);
}

Place placeOf(const LineLayout& layout, std::size_t index) {
    return layout.places[index];
}

bool lastCellFillsItsRow(const LineLayout& layout) {
    if (layout.cells.empty()) {
        return false;
    }
    const Cell& last = layout.cells.back();
    return layout.end.column == 0 && layout.end.row == last.place.row + 1 &&
           last.place.column + last.width >= layout.columns;
}

std::string_view bytesOf(const LineLayout& layout, const Cell& cell) {
    return std::string_view(layout.bytes).substr(cell.offset, cell.size);
}
