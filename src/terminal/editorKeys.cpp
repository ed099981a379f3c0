// The line editor's own keys.

#include <array>
#include <csignal>

#include "terminal/editorSession.h"

namespace {

// Puts `mark` after the line, where the terminal would have echoed the key.
void markLine(EditLine* editor, const wchar_t* mark) {
    const LineInfoW* line = el_wline(editor);
    el_cursor(editor, static_cast<int>(line->lastchar - line->cursor));
    el_winsertstr(editor, mark);
}

} // namespace

// Ctrl-C: the line typed so far is dropped, shown with ^C after it, and a
// new one is read on the next row.
unsigned char abandonLine(EditLine* editor, int /*key*/) {
    sessionOf(editor).abandoned = true;
    markLine(editor, L"^C");
    // The newline ends the line as Enter does.
    el_wpush(editor, L"\n");
    return CC_NORM;
}

// Ctrl-Z: the program stops as the terminal's suspend character would stop
// it. When it continues, the reader shows the line again.
unsigned char suspend(EditLine* editor, int /*key*/) {
    stopProgram(sessionOf(editor), true);
    return CC_NORM;
}

// Ctrl-\: the program ends as the terminal's quit character would end it,
// the line shown with ^\ after it; nothing where SIGQUIT came ignored.
unsigned char quit(EditLine* editor, int /*key*/) {
    EditorSession& session = sessionOf(editor);
    if (!session.signals.takes(SIGQUIT)) {
        return CC_NORM;
    }
    markLine(editor, L"^\\");
    drawEdited(session);
    endProgram(session, SIGQUIT);
}

// Ctrl-L: a clear screen with the prompt line at its top and the line
// under it.
unsigned char clearScreen(EditLine* editor, int /*key*/) {
    clearAndShowAgain(sessionOf(editor));
    return CC_NORM;
}

// Ctrl-V: the next key goes into the line as it is, a control character
// too, but not one that would end the line on the screen and not in the
// line used (a newline, a carriage return), nor a NUL.
unsigned char quotedInsert(EditLine* editor, int /*key*/) {
    wchar_t key = 0;
    if (el_wgetc(editor, &key) != 1) {
        return CC_ERROR;
    }
    if (key == L'\n' || key == L'\r' || key == L'\0') {
        return CC_NORM;
    }
    const std::array<wchar_t, 2> text{key, L'\0'};
    el_winsertstr(editor, text.data());
    return CC_NORM;
}
