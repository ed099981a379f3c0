#ifndef INFIX_CALC_TERMINAL_TYPE_AHEAD_H
#define INFIX_CALC_TERMINAL_TYPE_AHEAD_H

#include <array>
#include <cstddef>
#include <string_view>

// Bytes read from the terminal and not yet taken as keys: what was typed
// ahead, the start of a character or of an escape sequence whose rest is
// still to come, and the terminal's answer to where its cursor is, which
// comes in among the keys. Taking keys out of it needs no terminal: its
// bytes come from whoever reads them.
struct TypeAhead {
    std::array<char, 256> bytes{};
    std::size_t start = 0;
    std::size_t end = 0;
    // Bytes of a known escape sequence still to go to the editor as they are.
    std::size_t passing = 0;
    // What begins the bytes has waited for more long enough: it is keys.
    bool waitedEnough = false;
};

// The result of taking a key.
enum class Take {
    key,        // a key, taken
    wait,       // nothing to take until more bytes come
    waitAWhile, // as wait, but if nothing comes for a while, call again with waitedEnough set
};

// Takes the next key out of `ahead`. An escape sequence that the key table
// does not know is dropped whole, an answer to where the cursor is among
// them. `searching` says that the editor is searching the history: there a
// key that comes as an escape sequence, or with Alt, is preceded by an
// Escape that ends the search, so that the key then acts on the line found.
Take takeKey(TypeAhead& ahead, bool searching, wchar_t& key);

// Whether `line`, the line being edited as libedit holds it, shows a
// search of the history: libedit shows one on a row of its own after the
// line, as a newline, "bck" or "fwd", ':' (or '?' where nothing is found)
// and what is searched for.
bool showsSearch(std::wstring_view line);

// The room after the bytes kept, which are first moved to the front.
char* roomFor(TypeAhead& ahead, std::size_t& room);

// After `count` bytes were put into the room.
void received(TypeAhead& ahead, std::size_t count);

// Takes the first whole answer to where the cursor is out of the bytes,
// wherever it stands among keys typed meanwhile: the cursor's column,
// counted from 0, or -1 if none has come.
int takeCursorColumn(TypeAhead& ahead);

// Whether `bytes` begin with the terminal's answer to where its cursor is
// (ESC [ row ; column R), or with what may still become one.
enum class Report { none, partial, whole };
Report cursorReport(std::string_view bytes, std::size_t& length, int& column);

#endif
