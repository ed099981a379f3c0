#ifndef INFIX_CALC_TERMINAL_SESSION_EDITOR_SESSION_H
#define INFIX_CALC_TERMINAL_SESSION_EDITOR_SESSION_H

#include <unistd.h>

#include <string_view>
#include <utility>

#include "terminal/core/editor.h"
#include "terminal/session/display.h"
#include "terminal/session/jobControl.h"
#include "terminal/session/resizeRun.h"
#include "terminal/session/signalPipe.h"
#include "terminal/session/terminalInput.h"
#include "terminal/session/terminalModes.h"

// Everything the line editor holds while it has the terminal, each part the
// one writer of its own state: the signals, the modes found, the editing
// core, the input, the screen, job control and the run of changes of size
// that holds what is drawn. Released in the reverse order: the modes found
// are put back last but for the signals, so that no signal finds the
// terminal in the editor's mode with nobody left to put it back.
struct EditorSession {
    EditorSession(std::string_view prompt, LineViewer viewer)
        : display(prompt, STDOUT_FILENO, signals, std::move(viewer)) {}

    SignalPipe signals;
    TerminalModes modes{STDIN_FILENO};
    Editor editor;
    TerminalInput input{STDIN_FILENO, signals};
    Display display;
    JobControl jobs{signals, modes, input, display};
    ResizeRun resizes;
};

#endif
