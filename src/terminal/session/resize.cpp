#include "terminal/session/resize.h"

#include "terminal/session/cursorQuestion.h"

void resized(Display& display, TerminalInput& input, const Editor& editor) {
    const ScreenSize now = display.sizeNow();
    const int answer = display.needsCursorColumn(now) ? askCursorColumn(input, display) : -1;
    display.resizeTo(now, answer, editor);
}
