/*
 * Brings the drawn line to a new terminal width, adjusting the old drawing first and then showing
 * the line, with the prompt where needed.
 */
#include "terminal/session/resize.h"

#include <string>

#include "terminal/session/cursorQuestion.h"
#include "terminal/session/display.h"

void resized(EditorSession& session) {
    Display& display = session.display;
    const TerminalCapabilities& can = session.terminal.can;
    const ScreenSize now = screenSize(session.terminal);
    if (now.columns == display.screen.columns) {
        // The height alone: the line stays as it is drawn.
        display.screen = now;
        return;
    }
    const ResizeGuesses guesses = guessesAfterResize(display.drawing, now.columns);
    // -1 stands for no answer: the guesses need none, or the terminal does not give one.
    const int answer = needsAnswer(guesses, can) && display.answers ? askCursorColumn(session) : -1;
    std::string out;
    const bool withPrompt =
        resizeDrawing(display.drawing, guesses, now.columns, answer,
                      static_cast<int>(display.prompt.size()), can, display.reflow, out);
    display.screen = now;
    if (withPrompt) {
        showPromptAndLine(session, out);
        return;
    }
    // These bytes go out first, as drawShown starts from the drawing that resizeDrawing has
    // adjusted.
    writeToTerminal(session, out);
    drawShown(session);
}
