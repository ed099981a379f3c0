#include "terminal/session/resize.h"

#include <string>

#include "terminal/session/cursorQuestion.h"
#include "terminal/session/display.h"

namespace {

// A line on one row. Where that row is wider than the screen is now, the
// terminal has cut it or wrapped it again, and it has no way up and none to
// clear: the line is shown on the next row.
void resizedOnOneRow(EditorSession& session, ScreenSize now) {
    Display& display = session.display;
    std::string out = "\r";
    if (display.drawing.shown.end.column >= now.columns) {
        out += "\r\n";
        display.drawing = Drawing{};
    }
    display.screen = now;
    writeToTerminal(session, out);
    drawShown(session);
}

} // namespace

void resized(EditorSession& session) {
    Display& display = session.display;
    const TerminalCapabilities& can = session.terminal.can;
    const ScreenSize now = screenSize(session.terminal);
    if (now.columns == display.screen.columns) {
        // The height alone: the line stays as it is drawn.
        display.screen = now;
        return;
    }
    if (!drawsRows(can)) {
        resizedOnOneRow(session, now);
        return;
    }
    const ResizeGuesses guesses = guessesAfterResize(display.drawing, now.columns);
    if (needsAnswer(guesses) && display.reflow == Reflow::unknown && display.answers) {
        const int answer = askCursorColumn(session);
        display.reflow = reflowFrom(guesses, now.columns, answer, display.reflow);
    }
    if (display.reflow != Reflow::unknown && !display.drawing.sideways) {
        // What the terminal shows is known: only what differs from the line
        // drawn at the new width is written.
        display.drawing = shownAfterResize(display.drawing, now.columns, display.reflow);
        display.screen = now;
        drawShown(session);
        return;
    }
    const Restart restart = restartAfterResize(guesses, display.reflow, now.columns,
                                               static_cast<int>(display.prompt.size()));
    std::string out = "\r";
    for (int row = 0; row < restart.rowsUp; ++row) {
        out += can.up;
    }
    clearToEnd(can, 0, now.columns, out);
    display.screen = now;
    if (restart.withPrompt) {
        showPromptAndLine(session, out);
        return;
    }
    display.drawing = Drawing{};
    writeToTerminal(session, out);
    drawShown(session);
}
