#ifndef INFIX_CALC_TERMINAL_SESSION_EDITOR_SESSION_H
#define INFIX_CALC_TERMINAL_SESSION_EDITOR_SESSION_H

#include <unistd.h>

#include <string_view>

#include "terminal/core/editor.h"
#include "terminal/keys/keyDecoder.h"
#include "terminal/screen/lineDrawing.h"
#include "terminal/screen/resizeRedraw.h"
#include "terminal/session/signalPipe.h"
#include "terminal/session/terminalModes.h"

// The terminal as the editor holds it: where it is read and written, the
// modes it was found in, what its entry in the terminal database says it
// can do, and its interrupt, quit and suspend characters as found.
struct Terminal {
    int input = STDIN_FILENO;
    int output = STDOUT_FILENO;
    TerminalModes modes{STDIN_FILENO};
    TerminalCapabilities can;
    // The width its entry gives, for a terminal that does not say its size;
    // 0 where the entry gives none.
    int entryColumns = 0;
    SignalKeys signalKeys{};
};

// What the screen shows of the line being edited, as the editor drew it.
struct Display {
    // The line the dialogue prints before each read, shown again when the
    // screen is drawn anew.
    std::string_view prompt;
    ScreenSize screen;
    Drawing drawing;
    // How the terminal changes width, once its answer has told.
    Reflow reflow = Reflow::unknown;
    // Whether the terminal answers where its cursor is: taken to be so
    // where its entry says so, until it once fails to.
    bool answers = true;
    // The line being read has been drawn and waited on.
    bool waited = false;
};

// Where the program stands with job control.
struct Stops {
    // Whether the suspend character may stop the program: not if SIGTSTP
    // came ignored.
    bool maySuspend = false;
    // The editor stopped the program, and it has been continued since.
    bool stoppedHere = false;
    // Continued while another process group had the terminal: the screen
    // is not the editor's to draw on until it has the terminal again.
    bool away = false;
};

// Everything the line editor holds while it has the terminal, released in
// the reverse order: the modes found are put back last but for the
// signals, so that no signal finds the terminal in the editor's mode with
// nobody left to put it back.
struct EditorSession {
    explicit EditorSession(std::string_view prompt) {
        display.prompt = prompt;
    }

    SignalPipe signals;
    Terminal terminal;
    Editor editor;
    TypeAhead ahead;
    Display display;
    Stops stops;
};

#endif
