#include "terminal/session/cursorQuestion.h"

#include <chrono>

#include "terminal/session/display.h"
#include "terminal/session/terminalInput.h"

namespace {

// How long the terminal has to answer: a terminal answers at once, and one
// over a slow link in less.
constexpr std::chrono::milliseconds answerWait{1000};

} // namespace

int askCursorColumn(EditorSession& session) {
    writeToTerminal(session, "\x1b[6n");
    const auto deadline = std::chrono::steady_clock::now() + answerWait;
    while (true) {
        const int column = takeCursorColumn(session.ahead);
        if (column >= 0) {
            return column;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        std::size_t room = 0;
        (void)roomFor(session.ahead, room);
        if (left.count() <= 0 || room == 0) {
            session.display.answers = false;
            return -1;
        }
        // No key is awaited: a signal that ends the program ends it at once,
        // and the others wait in the pipe.
        const Wait wait = waitForInput(session, static_cast<int>(left.count()), true);
        // A terminal that cannot be read shows up as such at the next read.
        if (wait == Wait::failed || (wait == Wait::input && !readTyped(session))) {
            session.display.answers = false;
            return -1;
        }
    }
}
