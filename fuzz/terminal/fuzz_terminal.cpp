// libFuzzer target for what the line editor does without a terminal: the
// input is a run of typed bytes, cut into reads, taken as keys (with the
// cursor position reports and the signal characters taken out among them,
// and a while passing now and then), and the characters are then laid out
// and drawn at a width and drawn again after a change of width. Besides
// staying in bounds, every byte typed must be taken once: as part of a key,
// of a report, of a signal character's flush, or of a sequence or string
// dropped whole; and what comes before a byte the terminal is read no
// further past (Ctrl-D, the quit and suspend characters) never waits for
// more without end. A violation aborts so that the fuzzer keeps the input.

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "terminal/characters/characterBytes.h"
#include "terminal/keys/cursorReport.h"
#include "terminal/keys/escapeSequence.h"
#include "terminal/keys/keyDecoder.h"
#include "terminal/keys/sequenceKeys.h"
#include "terminal/keys/signalCharacters.h"
#include "terminal/screen/lineDrawing.h"
#include "terminal/screen/lineLayout.h"
#include "terminal/screen/resizeRedraw.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

constexpr SignalCharacters ctrlKeys{0x03, 0x1c, 0x1a};

// The length of the whole sequence or string that `bytes` begin with, and
// the key it stands for, if any; 0 for none.
std::size_t wholeSequence(std::string_view bytes, Key& key, bool& isKey) {
    if (bytes.empty() || bytes.front() != escByte) {
        return 0;
    }
    const SequenceEnd end = sequenceEnd(bytes);
    if (end.shape != SequenceShape::whole) {
        return 0;
    }
    const std::size_t prefix = end.altPrefix ? 1 : 0;
    const std::string_view sequence = bytes.substr(prefix, end.length - prefix);
    isKey = sequenceKey(sequence, end.kind, key);
    key.alt = key.alt || end.altPrefix;
    return end.length;
}

// The bytes a character key comes from: its character's (an escaped byte
// its byte), after an Escape for Alt.
std::string characterKeyBytes(const Key& key) {
    CharacterBytes bytes{};
    const std::size_t length = encodeCharacter(key.character, bytes);
    require(length > 0, "a character key has bytes");
    return (key.alt ? std::string(1, escByte) : std::string()) + std::string(bytes.data(), length);
}

// Whether `consumed` is what one take may take: an LF after a CR's Enter
// (if `afterEnter`), whole sequences that are no key, and then the bytes
// of `key` (if `taken`), nothing else.
bool isOneTake(std::string_view consumed, bool afterEnter, bool taken, const Key& key) {
    if (afterEnter && !consumed.empty() && consumed.front() == '\n') {
        consumed.remove_prefix(1);
    }
    while (true) {
        if (taken && key.name == KeyName::character && consumed == characterKeyBytes(key)) {
            return true;
        }
        Key sequenceKey;
        bool isKey = false;
        const std::size_t length = wholeSequence(consumed, sequenceKey, isKey);
        if (length == 0) {
            return !taken && consumed.empty();
        }
        if (isKey) {
            return taken && length == consumed.size() && sequenceKey == key;
        }
        consumed.remove_prefix(length);
    }
}

struct Run {
    TypeAhead ahead;
    std::string kept;  // what the type-ahead should hold
    std::wstring line; // the characters typed, without Alt
    Take take = Take::wait;

    void checkKept() const {
        require(ahead.pending() == kept, "the bytes kept are those typed and not taken");
    }

    // Takes keys until one must wait, checking what each take consumed.
    void takeAll() {
        while (true) {
            const bool afterEnter = ahead.afterEnter();
            Key key;
            take = takeKey(ahead, key);
            const std::size_t left = ahead.pending().size();
            require(left <= kept.size(), "a take takes from the front");
            const std::string_view consumed = std::string_view(kept).substr(0, kept.size() - left);
            require(isOneTake(consumed, afterEnter, take == Take::key, key),
                    "a take is a key's bytes after sequences dropped whole");
            kept.erase(0, consumed.size());
            if (take != Take::key) {
                checkKept();
                // The terminal is read no further past Ctrl-D or a quit or
                // suspend character until it is taken, so nothing before
                // one may wait for more bytes without end.
                require(take != Take::wait || readsOn(ahead, ctrlKeys),
                        "the keys up to a last byte read are taken without more");
                return;
            }
            if (key.name == KeyName::character && !key.alt) {
                line += key.character;
            }
        }
    }

    void takeCursorReport() {
        const std::string before = kept;
        const int column = cutCursorReport(ahead);
        const std::string_view after = ahead.pending();
        if (column < 0) {
            require(after == before, "no report, nothing taken");
            return;
        }
        // The first whole report among the bytes kept, taken out.
        std::size_t at = 0;
        std::size_t length = 0;
        int found = 0;
        while (at < before.size() &&
               cursorReport(std::string_view(before).substr(at), length, found) != Report::whole) {
            ++at;
        }
        require(at < before.size() && found == column &&
                    before.substr(0, at) + before.substr(at + length) == after,
                "the first whole report taken, and nothing else");
        kept = after;
    }

    void takeSignal() {
        const SignalCharacter found = flushToSignalCharacter(ahead, ctrlKeys);
        const std::size_t dropped = kept.size() - (ahead.pending().size());
        if (found == SignalCharacter::none) {
            require(dropped == 0, "no signal character, nothing taken");
            return;
        }
        const char signal = found == SignalCharacter::interrupt ? '\x03'
                            : found == SignalCharacter::quit    ? '\x1c'
                                                                : '\x1a';
        require(dropped > 0 && kept[dropped - 1] == signal, "the signal character found");
        kept.erase(0, dropped);
        checkKept();
    }

    void aWhile() {
        ahead.notePause(true);
        takeAll();
    }

    void receive(std::string_view bytes, unsigned choices) {
        while (!bytes.empty()) {
            std::size_t room = 0;
            char* const into = ahead.roomFor(room);
            require(room > 0, "the type-ahead has room for an input this short");
            const std::size_t count = std::min(room, bytes.size());
            std::memcpy(into, bytes.data(), count);
            ahead.received(count);
            kept.append(bytes.substr(0, count));
            bytes.remove_prefix(count);
            if ((choices & 1) != 0) {
                takeSignal();
            }
            if ((choices & 2) != 0) {
                takeCursorReport();
            }
            takeAll();
            if ((choices & 4) != 0) {
                aWhile();
            }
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

// The view of a line that the drawing is given: each character's
// attribute from its code, and a note from the line's first characters.
ShownView viewOf(const std::wstring& line) {
    ShownView view;
    for (const wchar_t character : line) {
        const auto code = static_cast<unsigned>(character);
        Attribute attribute;
        attribute.colour =
            code % 9 == 8 ? Attribute::ownColour : static_cast<unsigned char>(code % 9);
        attribute.bold = (code & 0x10U) != 0;
        attribute.dim = (code & 0x20U) != 0;
        attribute.underline = (code & 0x40U) != 0;
        attribute.reverse = (code & 0x80U) != 0;
        attribute.standout = (code & 0x100U) != 0;
        view.attributes.push_back(attribute);
    }
    for (std::size_t at = 0; at < line.size() && at < 20; ++at) {
        view.note += static_cast<char>(line[at] & 0x7F);
    }
    view.noteAttribute.dim = true;
    return view;
}

// Whether what was written leaves the terminal's own attribute on: after
// the last SGR other than sgr0 (ESC [ 0 m here) comes an sgr0.
bool endsPlain(std::string_view out) {
    bool on = false;
    for (std::size_t at = out.find("\x1b["); at != std::string_view::npos;
         at = out.find("\x1b[", at + 1)) {
        const std::size_t end = out.find_first_not_of("0123456789;", at + 2);
        if (end == std::string_view::npos || out[end] != 'm') {
            continue;
        }
        on = out.substr(at, end + 1 - at) != "\x1b[0m";
    }
    return !on;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    require(utf8, "the C.UTF-8 locale");
    if (size < 3) {
        return 0;
    }
    Run run;
    // Which of the signal characters, the reports and a while come after
    // a read: the low bits of the first byte, or of the seed read by read.
    const unsigned always = data[0] & 7U;
    const int columns = data[1] % 100 + 1;
    unsigned seed = data[2];
    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    while (!rest.empty()) {
        seed = seed * 1103515245U + 12345U;
        const std::size_t read = std::min<std::size_t>(rest.size(), 1 + (seed >> 16) % 300);
        run.receive(rest.substr(0, read), always | ((data[0] & 8U) != 0 ? seed >> 28 : 0U));
        rest.remove_prefix(read);
    }
    // Nothing more comes.
    while (run.take == Take::waitAWhile) {
        run.aWhile();
    }
    // Every byte is taken but the start of a key's sequence, which waits for
    // its rest however long (an Escape, the Meta prefix, among them).
    require(run.ahead.pending() == run.kept, "the bytes kept are those not taken");
    require(run.kept.empty() || (run.take == Take::wait && run.kept.front() == escByte &&
                                 sequenceEnd(run.kept).shape == SequenceShape::incomplete),
            "every byte taken once nothing more comes, but the start of a key's sequence");

    const std::wstring& line = run.line;
    LineLayout layout;
    layOut(line, columns, layout);
    checkLayout(layout, line.size());
    const TerminalCapabilities can = [] {
        TerminalCapabilities xterm;
        xterm.up = "\x1b[A";
        xterm.clearToEnd = "\x1b[J";
        xterm.clearLine = "\x1b[K";
        return xterm;
    }();
    Drawing drawing;
    std::string out;
    const ScreenSize screen{data[2] % 30, columns};
    drawLine(line, line.size() / 2, screen, can, drawing, out);
    drawLine(line.substr(line.size() / 3), line.size() / 4, screen, can, drawing, out);
    const int narrower = columns / 2 + 1;
    const ResizeGuesses guesses = guessesAfterResize(drawing, narrower);
    // A column of `narrower` is the pending wrap at the end of a row, where a
    // terminal that lays the line out again holds a cursor that was after
    // the line's last character when that character fills its row.
    require(guesses.wrappedAgain.column <= narrower, "a column within the new width");
    const Restart restart = restartAfterResize(guesses, Reflow::unknown, narrower, 39);
    require(restart.rowsUp >= 0, "a way up, not down");
    // With the cursor's row from a report (or none, -1), the way up stops
    // at the screen's top, at every change of width and of height alone.
    const int row = static_cast<int>(seed % 40) - 1;
    const Place answer{
        row, row < 0 ? -1 : static_cast<int>((seed >> 8) % static_cast<unsigned>(narrower + 1))};
    const auto upsIn = [&can](const std::string& moves) {
        int ups = 0;
        for (std::size_t at = moves.find(can.up); at != std::string::npos;
             at = moves.find(can.up, at + 1)) {
            ++ups;
        }
        return ups;
    };
    PromptShown prompt{39, 1 + static_cast<int>(data[2] % 2), columns, {}};
    Reflow reflow = Reflow::unknown;
    for (const int width : {narrower, columns}) {
        Drawing resized = drawing;
        std::string moves;
        (void)resizeDrawing(resized, guessesAfterResize(resized, width), width, answer, can, reflow,
                            prompt, moves);
        require(row < 0 || upsIn(moves) <= row, "never above the screen's top, the width changed");
        moves.clear();
        (void)resizeHeight(resized, width, answer, can, prompt, moves);
        require(row < 0 || upsIn(moves) <= row, "never above the screen's top, the height changed");
    }
    drawing = Drawing{};
    drawLine(line, line.size(), {screen.rows, narrower}, TerminalCapabilities{}, drawing, out);
    leaveLine(can, drawing, out);

    // With attributes and a note, at both ways of drawing: every draw ends
    // in the terminal's own attribute, and the cells are shown as the view
    // says.
    TerminalCapabilities shown = can;
    shown.endAttributes = "\x1b[0m";
    shown.bold = "\x1b[1m";
    shown.dim = "\x1b[2m";
    shown.underline = "\x1b[4m";
    shown.reverse = "\x1b[7m";
    shown.standout = "\x1b[5m";
    shown.colours = 8;
    for (std::size_t colour = 0; colour < shown.foreground.size(); ++colour) {
        shown.foreground[colour] = "\x1b[3" + std::to_string(colour) + "m";
    }
    const ShownView view = viewOf(line);
    for (const bool rows : {true, false}) {
        TerminalCapabilities at = shown;
        if (!rows) {
            at.up.clear();
        }
        drawing = Drawing{};
        std::string viewed;
        drawLine(line, line.size() / 2, view, screen, at, drawing, viewed);
        require(endsPlain(viewed), "no attribute left on after a draw");
        for (const Cell& cell : drawing.shown.cells) {
            require(cell.width == 0 || bytesOf(drawing.shown, cell) == " " ||
                        std::find(view.attributes.begin(), view.attributes.end(), cell.attribute) !=
                            view.attributes.end() ||
                        isPlain(cell.attribute),
                    "a cell in an attribute of the view");
        }
        drawLine(line.substr(line.size() / 3), line.size() / 4, view, screen, at, drawing, viewed);
        require(endsPlain(viewed), "no attribute left on after a draw of a change");
        drawLine(line, 0, screen, at, drawing, viewed);
        require(endsPlain(viewed), "no attribute left on after a plain draw");
        require(!drawing.noteShown, "no note after a draw without one");
        drawLine(line, line.size(), view, screen, at, drawing, viewed);
        leaveLine(at, drawing, viewed);
        require(endsPlain(viewed) && !drawing.noteShown, "nothing left on after the line");
    }
    return 0;
}
