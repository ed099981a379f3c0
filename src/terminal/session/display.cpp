/*
 * Turns the editor's state into terminal output. Each drawing call passes the session's Drawing
 * through the line drawing functions, which append bytes to a string, then writes that string and
 * gives the signal side the number of rows down to the row after the line.
 */
#include "terminal/session/display.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "base/descriptorWrite.h"

namespace {

// How many rows down (CR LF each) the row after the line is from the
// cursor.
int rowsToLeave(const Drawing& drawing) {
    // With the end on row 2 and the cursor on row 0 this gives 3, or 2 where endsAtARowStart
    // holds; a cursor already on that last row then gives 0.
    int last = drawing.shown.end.row;
    if (endsAtARowStart(drawing)) {
        --last;
    }
    return std::max(last - drawing.cursor.row + 1, 0);
}

// The count comes from the session's drawing, so that must already describe the screen as `out`
// leaves it.
void drawn(const EditorSession& session, const std::string& out) {
    writeToTerminal(session, out);
    session.signals.keepRowsToLeave(rowsToLeave(session.display.drawing));
}

} // namespace

void writeToTerminal(const EditorSession& session, const std::string& text) {
    (void)writeEvery(session.terminal.output, text.data(), text.size());
}

ScreenSize screenSize(const Terminal& terminal) {
    winsize size{};
    ScreenSize screen;
    if (ioctl(terminal.output, TIOCGWINSZ, &size) == 0) {
        screen = {size.ws_row, size.ws_col};
    }
    // Tests the width, not the call, since ioctl can succeed and still report 0 columns.
    if (screen.columns <= 0) {
        screen.columns = terminal.entryColumns > 0 ? terminal.entryColumns : 80;
    }
    return screen;
}

void startDrawing(EditorSession& session) {
    session.display.drawing = Drawing{};
    session.display.screen = screenSize(session.terminal);
    session.display.waited = false;
    session.signals.keepRowsToLeave(1);
}

void drawShown(EditorSession& session) {
    std::wstring text;
    std::size_t cursor = 0;
    shownText(session.editor, text, cursor);
    Display& display = session.display;
    std::string out;
    drawLine(text, cursor, display.screen, session.terminal.can, display.drawing, out);
    drawn(session, out);
}

void goToLineEnd(EditorSession& session) {
    std::string out;
    goToEnd(session.terminal.can, session.display.drawing, out);
    drawn(session, out);
}

void leaveWith(EditorSession& session, std::wstring_view text) {
    Display& display = session.display;
    std::string out;
    drawLine(text, text.size(), display.screen, session.terminal.can, display.drawing, out);
    leaveLine(session.terminal.can, display.drawing, out);
    writeToTerminal(session, out);
    // The cursor is already on the row after the line.
    session.signals.keepRowsToLeave(0);
}

void showPromptAndLine(EditorSession& session, std::string out) {
    out += session.display.prompt;
    out += "\r\n";
    // Reset before both calls below: the old rows no longer describe where the cursor is.
    session.display.drawing = Drawing{};
    drawn(session, out);
    drawShown(session);
}

void clearAndShowAgain(EditorSession& session) {
    const TerminalCapabilities& can = session.terminal.can;
    std::string out;
    if (!can.clearScreen.empty()) {
        out = can.clearScreen;
    } else {
        // Needs the old drawing, which showPromptAndLine discards.
        leaveLine(can, session.display.drawing, out);
    }
    session.display.screen = screenSize(session.terminal);
    showPromptAndLine(session, out);
}
