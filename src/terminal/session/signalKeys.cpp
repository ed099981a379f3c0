/*
 * Takes the signal characters out of the bytes typed ahead one by one, and acts on each before
 * looking for the next. An interrupt starts the line afresh, a quit may end the program through
 * endProgram, and a suspend goes through the session's jobs. The loop returns once none is left.
 */
#include "terminal/session/signalKeys.h"

#include <string>

#include "terminal/session/resize.h"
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

void quit(Display& display, SignalPipe& signals, const Editor& editor) {
    // Where SIGQUIT came ignored the pipe does not take it: the line stays, though the flush has
    // already dropped what was typed before the key.
    if (!signals.takes(SIGQUIT)) {
        return;
    }
    display.drawText(shownWith(editor, L"^\\"));
    endProgram(display, signals, SIGQUIT);
}

} // namespace

void actOnSignalKeys(EditorSession& session) {
    while (true) {
        const SignalCharacter character = session.input.flushToSignalCharacter();
        if (character == SignalCharacter::none) {
            return;
        }
        // The line is left as the terminal shows it, at its width.
        waitOutResizeRun(session);
        switch (character) {
        case SignalCharacter::none:
            return;
        case SignalCharacter::interrupt:
            abandonLine(session.display, session.editor);
            break;
        case SignalCharacter::quit:
            quit(session.display, session.signals, session.editor);
            break;
        case SignalCharacter::suspend:
            session.jobs.stop(true);
            // Signals noted by the time the stop returns, such as SIGCONT, are seen to before the
            // next character.
            handleSignals(session);
            break;
        }
    }
}
