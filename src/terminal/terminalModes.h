#ifndef INFIX_CALC_TERMINAL_TERMINAL_MODES_H
#define INFIX_CALC_TERMINAL_TERMINAL_MODES_H

#include <termios.h>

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
    // Puts the modes found back now, without waiting for output to drain:
    // the terminal may not be taking any.
    void restore() const;
    // After the program was stopped: whoever had the terminal meanwhile may
    // have changed its modes. If it is in ordinary (canonical) mode now,
    // these are the modes to put back from now on.
    void takeOrdinary();

private:
    int descriptor_;
    bool saved_ = false;
    termios found_{};
};

#endif
