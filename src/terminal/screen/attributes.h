#ifndef INFIX_CALC_TERMINAL_SCREEN_ATTRIBUTES_H
#define INFIX_CALC_TERMINAL_SCREEN_ATTRIBUTES_H

#include <string>

#include "terminal/screen/terminalCapabilities.h"

// How a cell is shown: a foreground colour of the eight that every colour
// terminal has (ANSI's numbers: 1 red, 3 yellow, 5 magenta, 6 cyan), or the
// terminal's own, and the attributes SGR gives. A cell is written with what
// the terminal's entry has of it; the rest is left out.
struct Attribute {
    static constexpr unsigned char ownColour = 0xFF;
    unsigned char colour = ownColour;
    bool bold = false;
    bool dim = false;
    bool underline = false;
    bool reverse = false;
    bool standout = false;
};

bool operator==(const Attribute& a, const Attribute& b);

// Whether `attribute` is the terminal's own way of showing text, which
// takes no bytes to write.
bool isPlain(const Attribute& attribute);

// What the terminal can show, for the editor's caller to choose its
// fallbacks from.
struct ShownAttributes {
    bool colour = false;
    bool bold = false;
    bool dim = false;
    bool underline = false;
    bool reverse = false;
    bool standout = false;
};

// What the terminal `can` shows. Colour needs eight colours at least and a
// way to set the foreground (`setaf` or `setf`), and `noColour` off: a user
// who asked for no colour (NO_COLOR) keeps the other attributes, which are
// no colour. Nothing at all without a way back to the terminal's own
// (`sgr0`), which every attribute written is ended with.
ShownAttributes shownAttributes(const TerminalCapabilities& can, bool noColour);

// Appends to `out` what changes the terminal's attribute for what follows
// from `from` to `to`: nothing where they are the same, `sgr0` alone back to
// plain, else `sgr0` where something was on, then each part of `to` the
// entry has.
void changeAttribute(const TerminalCapabilities& can, const Attribute& from, const Attribute& to,
                     std::string& out);

#endif
