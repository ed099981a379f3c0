// libFuzzer target for what the line editor does without a terminal: the
// input is a run of typed bytes, cut into reads, taken as keys, and the keys
// are then laid out and drawn at a width and drawn again after a change of
// width. Besides staying in bounds, every byte typed must come out again,
// as a key or within an escape sequence dropped whole; a violation
// aborts so that the fuzzer keeps the input.

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "terminal/characterBytes.h"
#include "terminal/escapeSequence.h"
#include "terminal/keyTable.h"
#include "terminal/screen/lineDrawing.h"
#include "terminal/screen/lineLayout.h"
#include "terminal/screen/resizeRedraw.h"
#include "terminal/typeAhead.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

// Whether `bytes` are escape sequences, each whole and not in the key table.
bool areDroppedSequences(std::string_view bytes) {
    while (!bytes.empty()) {
        std::size_t length = 0;
        if (bytes.front() != '\x1b' || sequenceShape(bytes, length) != SequenceShape::whole ||
            isBoundSequence(bytes.substr(0, length))) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

struct Run {
    TypeAhead ahead;
    bool searching = false;
    std::string typed;     // every byte put into the type-ahead
    std::size_t taken = 0; // how many of them have been taken
    std::wstring keys;

    // Takes keys until one must wait, checking what each take consumed.
    Take takeAll() {
        while (true) {
            const std::size_t before = ahead.start;
            wchar_t key = 0;
            const Take take = takeKey(ahead, searching, key);
            const std::string_view consumed(typed.data() + taken, ahead.start - before);
            taken += consumed.size();
            if (take != Take::key) {
                require(areDroppedSequences(consumed), "only whole unknown sequences dropped");
                return take;
            }
            keys += key;
            if (searching && key == L'\x1b' && areDroppedSequences(consumed)) {
                // The Escape of the editor's own that ends a search.
                continue;
            }
            CharacterBytes bytes{};
            const std::size_t length = encodeCharacter(key, bytes);
            require(length > 0 && length <= consumed.size() &&
                        consumed.substr(consumed.size() - length) ==
                            std::string_view(bytes.data(), length),
                    "a key is the bytes it came from");
            require(areDroppedSequences(consumed.substr(0, consumed.size() - length)),
                    "only whole unknown sequences dropped before a key");
        }
    }

    void receive(std::string_view bytes) {
        while (!bytes.empty()) {
            std::size_t room = 0;
            char* const into = roomFor(ahead, room);
            require(room > 0, "the type-ahead has room when keys have been taken");
            const std::size_t count = std::min(room, bytes.size());
            std::memcpy(into, bytes.data(), count);
            received(ahead, count);
            typed.append(bytes.substr(0, count));
            bytes.remove_prefix(count);
            takeAll();
        }
    }
};

void checkLayout(const LineLayout& layout, std::size_t characters) {
    require(layout.places.size() == characters + 1, "a place for each character");
    Place last{0, -1};
    for (const Cell& cell : layout.cells) {
        require(cell.place.row > last.row ||
                    (cell.place.row == last.row && cell.place.column >= last.column),
                "cells in order");
        require(cell.place.column + cell.width <= layout.columns || cell.place.column == 0,
                "cells within the row");
        require(cell.offset + cell.size <= layout.bytes.size(), "a cell's bytes are there");
        last = cell.place;
    }
    for (std::size_t at = 1; at < layout.places.size(); ++at) {
        const Place before = layout.places[at - 1];
        const Place place = layout.places[at];
        require(before.row < place.row ||
                    (before.row == place.row && before.column <= place.column),
                "characters in order");
    }
    require(layout.places.back() == layout.end, "the end last");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    require(utf8, "the C.UTF-8 locale");
    if (size < 3) {
        return 0;
    }
    Run run;
    run.searching = (data[0] & 1) != 0;
    const int columns = data[1] % 100 + 1;
    unsigned seed = data[2];
    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    while (!rest.empty()) {
        seed = seed * 1103515245U + 12345U;
        const std::size_t read = std::min<std::size_t>(rest.size(), 1 + (seed >> 16) % 300);
        run.receive(rest.substr(0, read));
        rest.remove_prefix(read);
    }
    // Nothing more comes.
    run.ahead.waitedEnough = true;
    while (run.takeAll() == Take::waitAWhile) {
        run.ahead.waitedEnough = true;
    }
    require(run.taken == run.typed.size(), "every byte taken once nothing more comes");

    const std::wstring& line = run.keys;
    LineLayout layout;
    layOut(line, columns, layout);
    checkLayout(layout, line.size());
    const TerminalCapabilities can = [] {
        TerminalCapabilities xterm;
        xterm.up = "\x1b[A";
        xterm.clearToEnd = "\x1b[J";
        return xterm;
    }();
    Drawing drawing;
    std::string out;
    const ScreenSize screen{data[2] % 30, columns};
    drawLine(line, line.size() / 2, screen, can, drawing, out);
    drawLine(line.substr(line.size() / 3), line.size() / 4, screen, can, drawing, out);
    const int narrower = columns / 2 + 1;
    const ResizeGuesses guesses = guessesAfterResize(drawing, narrower);
    require(guesses.wrappedAgain.column < narrower, "a column within the new width");
    const Restart restart = restartAfterResize(guesses, Reflow::unknown, narrower, 39);
    require(restart.rowsUp >= 0, "a way up, not down");
    drawing = Drawing{};
    drawLine(line, line.size(), {screen.rows, narrower}, TerminalCapabilities{}, drawing, out);
    leaveLine(can, drawing, out);
    return 0;
}
