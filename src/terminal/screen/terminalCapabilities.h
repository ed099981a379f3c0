#ifndef INFIX_CALC_TERMINAL_SCREEN_TERMINAL_CAPABILITIES_H
#define INFIX_CALC_TERMINAL_SCREEN_TERMINAL_CAPABILITIES_H

#include <array>
#include <string>
#include <string_view>

// What the terminal can do, from its entry in the terminal database. The
// editor uses nothing else: a terminal without a way up or a way to clear
// what follows the cursor gets the line on one row, scrolled sideways, with
// nothing but carriage returns, spaces and the line's own text.
struct TerminalCapabilities {
    std::string up;          // moves the cursor one row up (`cuu1`)
    std::string clearToEnd;  // clears from the cursor to the end of the screen (`ed`)
    std::string clearLine;   // clears from the cursor to the end of its row (`el`)
    std::string clearScreen; // clears the screen, the cursor at its top (`clear`)
    // Clears the rows scrolled off the top too (`E3`, an extended capability
    // of ncurses' entries): empty where the entry has none.
    std::string clearScrollback;
    // Asks where the cursor is, to be answered with a cursor position report
    // (`u7`): empty for a terminal that does not say it answers.
    std::string cursorQuestion;
    // Writing the last column of a row moves the cursor on to the next row
    // (`am`); where it does not, the editor starts each row itself.
    bool autoMargins = true;
    // ... but not before the next character comes: the pending wrap, as
    // xterm does it (`xenl`).
    bool magicMargins = false;
    // The attributes, for a caller that shows the line its own way: back
    // to the terminal's own (`sgr0`), bold, dim, underline (`smul`),
    // reverse (`rev`) and standout (`smso`), and the foreground in each of
    // the eight colours by ANSI's numbers (`setaf`, else `setf`, whose
    // numbers have red and blue the other way round, through tparm), of the
    // `colors#` the entry has.
    std::string endAttributes;
    std::string bold;
    std::string dim;
    std::string underline;
    std::string reverse;
    std::string standout;
    int colours = 0;
    std::array<std::string, 8> foreground;
};

// Whether the terminal's entry says that it answers the cursor position
// request the editor makes (DSR, ESC [ 6 n, as `u7`): a terminal whose entry
// has no such request, or another one, may never answer, and is not asked.
bool answersCursorQuestion(const TerminalCapabilities& can);

// A capability's string without the delays some entries ask for ($<5>),
// which no terminal of today needs and which the editor does not make.
std::string withoutDelays(std::string_view capability);

// Reads the capabilities of the terminal that TERM names, on `descriptor`,
// from its terminfo entry, delays removed, and the width the entry gives
// (`cols`, 0 where it gives none) into `entryColumns`. Nothing is printed
// and nothing stays allocated. False where there is no entry (TERM unset,
// a name the database does not know, a generic or hardcopy one, no
// database): then `can` is that of a terminal that can do nothing and
// `entryColumns` is 0.
bool readCapabilities(int descriptor, TerminalCapabilities& can, int& entryColumns);

#endif
