/*
 * Turns the difference between two attributes into the bytes that switch the terminal over, and
 * tells beforehand which attributes it can show. Both rest on `endAttributes`: where the entry
 * lacks it, nothing is reported and nothing written.
 */
#include "terminal/screen/attributes.h"

bool operator==(const Attribute& a, const Attribute& b) {
    return a.colour == b.colour && a.bold == b.bold && a.dim == b.dim &&
           a.underline == b.underline && a.reverse == b.reverse && a.standout == b.standout;
}

bool isPlain(const Attribute& attribute) {
    return attribute == Attribute{};
}

ShownAttributes shownAttributes(const TerminalCapabilities& can, bool noColour) {
    if (can.endAttributes.empty()) {
        return {};
    }
    ShownAttributes shown;
    // The first colour's sequence answers for the whole table.
    shown.colour = !noColour && can.colours >= 8 && !can.foreground[0].empty();
    shown.bold = !can.bold.empty();
    shown.dim = !can.dim.empty();
    shown.underline = !can.underline.empty();
    shown.reverse = !can.reverse.empty();
    shown.standout = !can.standout.empty();
    return shown;
}

void changeAttribute(const TerminalCapabilities& can, const Attribute& from, const Attribute& to,
                     std::string& out) {
    if (from == to || can.endAttributes.empty()) {
        return;
    }
    // `sgr0` drops everything at once, so what both share is written again below: bold red to bold
    // gives `sgr0`, then bold.
    if (!isPlain(from)) {
        out += can.endAttributes;
    }
    if (to.bold) {
        out += can.bold;
    }
    if (to.dim) {
        out += can.dim;
    }
    if (to.underline) {
        out += can.underline;
    }
    if (to.reverse) {
        out += can.reverse;
    }
    if (to.standout) {
        out += can.standout;
    }
    // Keeps the index in range; `ownColour`, 255, lies past the table and adds nothing.
    if (to.colour < can.foreground.size()) {
        out += can.foreground[to.colour];
    }
}
