#ifndef INFIX_CALC_TERMINAL_KEY_TABLE_H
#define INFIX_CALC_TERMINAL_KEY_TABLE_H

#include <array>
#include <string_view>

// A key, as the bytes that the terminal sends for it, and the editor
// command it runs: one of libedit's (editline(7)) or one of the calculator's
// own, whose names begin with "calc-".
struct KeyBinding {
    const char* keys;
    const char* command;
};

// The keys that differ from libedit's Emacs keys, and every key that the
// common terminals (xterm and what follows it, rxvt, the Linux console)
// send as an escape sequence and that the editor knows. An escape sequence
// that is not here (Insert, Page Up, Page Down, the function keys, the
// arrows with Shift) is a key that does nothing.
inline constexpr std::array<KeyBinding, 37> keyBindings{{
    // Tab is a character of the expression, not a request for completion.
    {"\t", "ed-insert"},
    // The whole line, where Emacs kills from the cursor to its end.
    {"\x15", "em-kill-line"},
    // The word before the cursor, as shells have it, where Emacs kills
    // back to the mark.
    {"\x17", "ed-delete-prev-word"},
    {"\x03", "calc-abandon-line"},
    {"\x1a", "calc-suspend"},
    {"\x1c", "calc-quit"},
    {"\x0c", "calc-clear-screen"},
    // The next key as it is, but never one that ends the line.
    {"\x16", "calc-quoted-insert"},
    // Not libedit's command line (Alt-X), which takes the line away.
    {"\x1bx", "ed-unassigned"},
    {"\x1bX", "ed-unassigned"},
    // The arrows, in the two forms that terminals send.
    {"\x1b[A", "ed-prev-history"},
    {"\x1b[B", "ed-next-history"},
    {"\x1b[C", "ed-next-char"},
    {"\x1b[D", "ed-prev-char"},
    {"\x1bOA", "ed-prev-history"},
    {"\x1bOB", "ed-next-history"},
    {"\x1bOC", "ed-next-char"},
    {"\x1bOD", "ed-prev-char"},
    // Ctrl-Left and Ctrl-Right, Alt-Left and Alt-Right: a word back, forward.
    {"\x1b[1;5D", "ed-prev-word"},
    {"\x1b[1;5C", "em-next-word"},
    {"\x1b[1;3D", "ed-prev-word"},
    {"\x1b[1;3C", "em-next-word"},
    {"\x1bOd", "ed-prev-word"},
    {"\x1bOc", "em-next-word"},
    {"\x1b\x1b[D", "ed-prev-word"},
    {"\x1b\x1b[C", "em-next-word"},
    // Home and End.
    {"\x1b[H", "ed-move-to-beg"},
    {"\x1b[F", "ed-move-to-end"},
    {"\x1bOH", "ed-move-to-beg"},
    {"\x1bOF", "ed-move-to-end"},
    {"\x1b[1~", "ed-move-to-beg"},
    {"\x1b[4~", "ed-move-to-end"},
    {"\x1b[7~", "ed-move-to-beg"},
    {"\x1b[8~", "ed-move-to-end"},
    // Delete; Ctrl-Delete and Alt-Delete delete the word after the cursor.
    {"\x1b[3~", "ed-delete-next-char"},
    {"\x1b[3;5~", "em-delete-next-word"},
    {"\x1b[3;3~", "em-delete-next-word"},
}};

// Whether `keys`, a whole escape sequence, is a key of the table.
bool isBoundSequence(std::string_view keys);

#endif
