/*
 * Acts on the signal characters found among the bytes typed ahead, one after another until none is
 * left. Interrupt starts an empty line, quit ends the program, and suspend stops it and then
 * handles the signals that came.
 */
#include "terminal/session/signalKeys.h"

#include <string>

#include "terminal/session/display.h"
#include "terminal/session/jobControl.h"
#include "terminal/session/signalEvents.h"

namespace {

// The mark goes at the end wherever the cursor stands: 1+2 with ^C gives 1+2^C.
std::wstring shownWith(const EditorSession& session, std::wstring_view mark) {
    std::wstring text;
    std::size_t cursor = 0;
    shownText(session.editor, text, cursor);
    return text.append(mark);
}

// A fresh line, under the prompt line again, as shells do it.
void abandonLine(EditorSession& session) {
    // The old text must be read before beginLine resets the editor.
    leaveWith(session, shownWith(session, L"^C"));
    writeToTerminal(session, std::string(session.display.prompt) + "\r\n");
    beginLine(session.editor);
    startDrawing(session);
}

void quit(EditorSession& session) {
    if (!session.signals.takes(SIGQUIT)) {
        return;
    }
    Display& display = session.display;
    const std::wstring text = shownWith(session, L"^\\");
    std::string out;
    // The cursor is placed after the mark, and endProgram then leaves the line from this drawing.
    drawLine(text, text.size(), display.screen, session.terminal.can, display.drawing, out);
    writeToTerminal(session, out);
    endProgram(session, SIGQUIT);
}

} // namespace

SignalKeys signalKeysOf(const termios& found) {
    return {static_cast<unsigned char>(found.c_cc[VINTR]),
            static_cast<unsigned char>(found.c_cc[VQUIT]),
            static_cast<unsigned char>(found.c_cc[VSUSP])};
}

void takeSignalKeys(EditorSession& session) {
    while (true) {
        switch (takeSignalKey(session.ahead, session.terminal.signalKeys)) {
        case SignalKey::none:
            return;
        case SignalKey::interrupt:
            abandonLine(session);
            break;
        case SignalKey::quit:
            quit(session);
            break;
        case SignalKey::suspend:
            stopProgram(session, true);
            // A SIGCONT noted during the stop is seen to here, before the next key is taken.
            takeSignals(session);
            break;
        }
    }
}
