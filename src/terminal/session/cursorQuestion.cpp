#include "terminal/session/cursorQuestion.h"

#include <chrono>

namespace {

// How long the terminal has to answer: a terminal answers at once, and one
// over a slow link in less.
constexpr std::chrono::milliseconds answerWait{1000};

} // namespace

int askCursorColumn(TerminalInput& input, Display& display) {
    return askCursorPlace(input, display).column;
}

Place askCursorPlace(TerminalInput& input, Display& display) {
    constexpr Place none{-1, -1};
    if (!input.readsOn()) {
        return none;
    }
    display.write("\x1b[6n");
    const auto deadline = std::chrono::steady_clock::now() + answerWait;
    while (true) {
        int row = -1;
        const int column = input.cutCursorReport(row);
        if (column >= 0) {
            return {row, column};
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !input.hasRoom()) {
            display.noteNoAnswer();
            return none;
        }
        // No key is awaited: a signal that ends the program ends it at once,
        // and the others wait in the pipe.
        const Wait wait = input.waitFor(static_cast<int>(left.count()), true);
        // A terminal that cannot be read shows up as such at the next read.
        if (wait == Wait::failed || (wait == Wait::input && !input.readTyped())) {
            display.noteNoAnswer();
            return none;
        }
    }
}
