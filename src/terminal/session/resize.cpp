#include "terminal/session/resize.h"

#include "terminal/session/cursorQuestion.h"

void resized(Display& display, TerminalInput& input, const Editor& editor) {
    const ScreenSize now = display.sizeNow();
    const Place answer =
        display.needsCursorPlace(now) ? askCursorPlace(input, display) : Place{-1, -1};
    display.resizeTo(now, answer, editor);
}
