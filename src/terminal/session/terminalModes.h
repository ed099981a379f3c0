#ifndef INFIX_CALC_TERMINAL_SESSION_TERMINAL_MODES_H
#define INFIX_CALC_TERMINAL_SESSION_TERMINAL_MODES_H

#include <termios.h>

// The editor's modes, made of those found as linenoise's enableRawMode
// makes them, flag by flag: no break to SIGINT, no CR to NL, no parity
// check, no eighth bit stripped (c_iflag BRKINT, ICRNL, INPCK, ISTRIP);
// IXON as found, so that Ctrl-S and Ctrl-Q reach the editor only where the
// user turned flow control off; output processing as found; no echo, no
// lines, no extended input processing and no signal characters (c_lflag
// ECHO, ICANON, IEXTEN, ISIG): the editor takes the interrupt, quit and
// suspend characters itself, in their place among the keys; a read returns
// as soon as one byte has come (VMIN 1, VTIME 0).
termios editorModes(const termios& found);

// The modes a terminal was found in, put back when the program leaves it:
// at its end, before it stops, and on a signal that ends it.
class TerminalModes {
public:
    // Reads the modes of the terminal `descriptor`; check isSaved().
    explicit TerminalModes(int descriptor);
    // Puts the modes found back.
    ~TerminalModes();
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;
    TerminalModes(TerminalModes&&) = delete;
    TerminalModes& operator=(TerminalModes&&) = delete;

    [[nodiscard]] bool isSaved() const;
    [[nodiscard]] const termios& found() const;
    // Sets the editor's modes, now: nothing typed is thrown away, and
    // nothing waits for output to drain. False where the terminal refuses.
    [[nodiscard]] bool setEditorModes() const;
    // Whether the terminal is in the editor's modes now, as setEditorModes
    // left it: flags, special characters, VMIN and VTIME. False where they
    // cannot be read.
    [[nodiscard]] bool inEditorModes() const;
    // Puts the modes found back now, in the same way: the terminal may not
    // be taking any output.
    void restore() const;
    // After the program was stopped: whoever had the terminal meanwhile may
    // have changed its modes. If it is in ordinary (canonical) mode now,
    // these are the modes to put back from now on.
    void adoptOrdinary();

private:
    int descriptor_;
    bool saved_ = false;
    termios found_{};
};

#endif
