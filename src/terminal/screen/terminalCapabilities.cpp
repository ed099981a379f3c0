#include "terminal/screen/terminalCapabilities.h"

#include <cstdint>

// X/Open Curses: <term.h> after <curses.h>. Both define macros named for
// the capabilities (lines, columns, ...) and the curses calls (clear, ...):
// included here, in this one file, and nowhere else.
#include <curses.h>
#include <term.h>

namespace {

// A string capability, without its delays; empty where the entry has none.
// tigetstr gives a null pointer for a capability that is absent and
// (char*)-1 for a name that is no string capability.
std::string stringCapability(const char* name) {
    const char* const value = tigetstr(name);
    if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) {
        return {};
    }
    return withoutDelays(value);
}

// tigetflag gives 1 for a flag that is set, 0 for one that is not, -1 for
// a name that is no flag.
bool flagCapability(const char* name) {
    return tigetflag(name) == 1;
}

} // namespace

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
    can.clearScreen = stringCapability("clear");
    can.autoMargins = flagCapability("am");
    can.magicMargins = flagCapability("xenl");
    const int width = tigetnum("cols");
    entryColumns = width > 0 ? width : 0;
    (void)del_curterm(cur_term);
    return true;
}
