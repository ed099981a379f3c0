#include "terminal/session/resize.h"

#include <algorithm>

#include "terminal/screen/lineDrawing.h"
#include "terminal/session/cursorQuestion.h"
#include "terminal/session/signalEvents.h"

namespace {

// Unless the terminal is known to keep its rows, or shows the line on one
// row (which a change of width leaves where it was, cut or wrapped again),
// what was just drawn for a change of size begins a run. At one known to
// lay out its lines again, the terminal is asked where its cursor is: where
// that is not where the drawing left it, the drawing reached the terminal
// at another width.
void beginRun(EditorSession& session) {
    if (session.display.keepsRows() || !drawsRows(session.display.can())) {
        return;
    }
    Place answer{-1, -1};
    if (session.display.wrapsLinesAgain()) {
        answer = askCursorPlace(session.input, session.display);
    }
    if (session.display.cursorElsewhere(answer)) {
        session.resizes.noteUnsure();
    }
    session.resizes.begin(ResizeRun::Clock::now());
}

} // namespace

void resized(Display& display, TerminalInput& input, const Editor& editor) {
    const ScreenSize now = display.sizeNow();
    const Place answer =
        display.needsCursorPlace(now) ? askCursorPlace(input, display) : Place{-1, -1};
    display.resizeTo(now, answer, editor);
}

void sizeChanged(EditorSession& session) {
    if (!session.resizes.came(ResizeRun::Clock::now(), session.display.sizeNow().columns)) {
        return;
    }
    resized(session.display, session.input, session.editor);
    beginRun(session);
}

bool drawHeldResize(EditorSession& session) {
    const bool held = session.resizes.held();
    const bool unsure = session.resizes.unsure();
    // A terminal whose way is not known may have cut its rows at a width
    // narrower than both the one drawn at and the one it has now.
    if (held && !session.display.wrapsLinesAgain() &&
        session.resizes.narrowest() <
            std::min(session.display.columns(), session.display.sizeNow().columns)) {
        session.display.noteCutAt(session.resizes.narrowest());
    }
    session.resizes.end();
    if (unsure) {
        // What the terminal shows is not known: it is cleared.
        session.display.clearAndShowAgain(session.editor, false);
    } else if (held) {
        resized(session.display, session.input, session.editor);
    }
    return held && !unsure;
}

void waitOutResizeRun(EditorSession& session) {
    for (int left = session.resizes.millisecondsLeft(ResizeRun::Clock::now()); left >= 0;
         left = session.resizes.millisecondsLeft(ResizeRun::Clock::now())) {
        switch (session.input.waitForSignals(left)) {
        case Wait::signals:
            handleSignals(session);
            break;
        case Wait::failed:
            // The line is left as the terminal shows it now.
            session.resizes.end();
            return;
        case Wait::input:
        case Wait::nothing:
            break;
        }
    }
    (void)drawHeldResize(session);
}

int seeToResizeRun(EditorSession& session) {
    const int left = session.resizes.millisecondsLeft(ResizeRun::Clock::now());
    if (left >= 0 || !(session.resizes.held() || session.resizes.unsure())) {
        return left;
    }
    // Drawn for the change held as the terminal now says: checked as the
    // first of a run. Drawn afresh, it is known.
    if (drawHeldResize(session)) {
        beginRun(session);
    }
    return session.resizes.millisecondsLeft(ResizeRun::Clock::now());
}
