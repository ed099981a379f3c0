#include "terminal/session/signalKeys.h"

#include <string>

#include "terminal/session/signalEvents.h"

namespace {

std::wstring shownWith(const Editor& editor, std::wstring_view mark) {
    std::wstring text;
    std::size_t cursor = 0;
    shownText(editor, text, cursor);
    return text.append(mark);
}

// A fresh line, under the prompt line again, as shells do it.
void abandonLine(Display& display, Editor& editor) {
    display.finishLine(shownWith(editor, L"^C"));
    display.startUnderPrompt();
    beginLine(editor);
}

void quit(EditorSession& session) {
    if (!session.signals.takes(SIGQUIT)) {
        return;
    }
    session.display.drawText(shownWith(session.editor, L"^\\"));
    endProgram(session.display, session.signals, SIGQUIT);
}

} // namespace

void actOnSignalKeys(EditorSession& session) {
    while (true) {
        switch (session.input.flushToSignalCharacter()) {
        case SignalCharacter::none:
            return;
        case SignalCharacter::interrupt:
            abandonLine(session.display, session.editor);
            break;
        case SignalCharacter::quit:
            quit(session);
            break;
        case SignalCharacter::suspend:
            session.jobs.stop(true);
            handleSignals(session);
            break;
        }
    }
}
