#include "terminal/screen/terminalCapabilities.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// X/Open Curses: <term.h> after <curses.h>. Both define macros named for
// the capabilities (lines, columns, ...) and the curses calls (clear, ...):
// included here, in this one file, and nowhere else.
#include <curses.h>
#include <term.h>

namespace {

// A capability's name as the terminfo calls take it: writable, for the
// headers whose NCURSES_CONST is empty (macOS's) declare tigetstr(char*)
// and the like; they do not write to it. Short names have 5 characters at
// the most.
using CapabilityName = std::array<char, 8>;

CapabilityName writableName(std::string_view name) {
    CapabilityName copy{};
    (void)name.copy(copy.data(), copy.size() - 1);
    return copy;
}

// A string capability, without its delays; empty where the entry has none.
// tigetstr gives a null pointer for a capability that is absent and
// (char*)-1 for a name that is no string capability.
std::string stringCapability(std::string_view name) {
    CapabilityName writable = writableName(name);
    const char* const value = tigetstr(writable.data());
    if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) {
        return {};
    }
    return withoutDelays(value);
}

// tigetflag gives 1 for a flag that is set, 0 for one that is not, -1 for
// a name that is no flag.
bool flagCapability(std::string_view name) {
    CapabilityName writable = writableName(name);
    return tigetflag(writable.data()) == 1;
}

// tigetnum gives the number, or a negative value for a number that is
// absent or a name that is no number.
int numberCapability(std::string_view name) {
    CapabilityName writable = writableName(name);
    return tigetnum(writable.data());
}

// The foreground in ANSI colour `colour`, with `setaf`, or with `setf`,
// which numbers blue 1 and red 4.
std::string foregroundIn(int colour) {
    std::string setaf = stringCapability("setaf");
    int number = colour;
    if (setaf.empty()) {
        setaf = stringCapability("setf");
        number = (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2);
    }
    if (setaf.empty()) {
        return {};
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the terminfo call.
    const char* const written =
        tparm(setaf.data(), static_cast<long>(number), 0L, 0L, 0L, 0L, 0L, 0L, 0L, 0L);
    return written == nullptr ? std::string() : withoutDelays(written);
}

void readAttributes(TerminalCapabilities& can) {
    can.endAttributes = stringCapability("sgr0");
    can.bold = stringCapability("bold");
    can.dim = stringCapability("dim");
    can.underline = stringCapability("smul");
    can.reverse = stringCapability("rev");
    can.standout = stringCapability("smso");
    can.colours = std::max(numberCapability("colors"), 0);
    if (can.colours < static_cast<int>(can.foreground.size())) {
        return;
    }
    for (std::size_t colour = 0; colour < can.foreground.size(); ++colour) {
        can.foreground[colour] = foregroundIn(static_cast<int>(colour));
    }
}

} // namespace

bool answersCursorQuestion(const TerminalCapabilities& can) {
    return can.cursorQuestion == "\x1b[6n";
}

std::string withoutDelays(std::string_view capability) {
    std::string text(capability);
    for (std::size_t delay = text.find("$<"); delay != std::string::npos;
         delay = text.find("$<", delay)) {
        const std::size_t close = text.find('>', delay);
        text.erase(delay, close == std::string::npos ? std::string::npos : close + 1 - delay);
    }
    return text;
}

bool readCapabilities(int descriptor, TerminalCapabilities& can, int& entryColumns) {
    can = TerminalCapabilities{};
    can.autoMargins = false;
    entryColumns = 0;
    // The entry's own width, not one that LINES, COLUMNS or the window's
    // size would put in its place.
    use_env(FALSE);
    int error = 0;
    // With an error return, setupterm prints nothing and does not end the
    // program where the entry is missing.
    if (setupterm(nullptr, descriptor, &error) != OK) {
        return false;
    }
    can.up = stringCapability("cuu1");
    can.clearToEnd = stringCapability("ed");
    can.clearLine = stringCapability("el");
    can.clearScreen = stringCapability("clear");
    can.clearScrollback = stringCapability("E3");
    can.cursorQuestion = stringCapability("u7");
    can.autoMargins = flagCapability("am");
    can.magicMargins = flagCapability("xenl");
    readAttributes(can);
    const int width = numberCapability("cols");
    entryColumns = width > 0 ? width : 0;
    (void)del_curterm(cur_term);
    return true;
}
