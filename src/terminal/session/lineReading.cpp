#include "terminal/session/lineReading.h"

#include <cerrno>

#include "terminal/session/display.h"
#include "terminal/session/enteredLine.h"
#include "terminal/session/jobControl.h"
#include "terminal/session/signalEvents.h"
#include "terminal/session/signalKeys.h"
#include "terminal/session/terminalInput.h"

namespace {

// How long an Escape, the start of a key's escape sequence, or the start of
// a character waits for the rest: a terminal sends a key at once, so a
// pause this long means that Escape was typed as a key of its own, or that
// the bytes are no character.
constexpr int restWait = 500;

// What a key asked of the line being read.
enum class KeyEffect { goOn, accepted, endOfInput };

KeyEffect applyTaken(EditorSession& session, const Key& key) {
    switch (applyKey(session.editor, key)) {
    case Outcome::accepted:
        return KeyEffect::accepted;
    case Outcome::endOfInput:
        return KeyEffect::endOfInput;
    case Outcome::clearScreen:
        clearAndShowAgain(session);
        return KeyEffect::goOn;
    case Outcome::edited:
    case Outcome::bell:
        break;
    }
    return KeyEffect::goOn;
}

// Draws what the editor shows, once nothing more has been typed. Where the
// program was continued while another process group had the terminal, it
// draws only once it has the terminal again, and then the prompt line too.
void drawWhenIdle(EditorSession& session) {
    if (!session.stops.away) {
        drawShown(session);
    } else if (ownsTerminal(session.terminal)) {
        continued(session);
    }
    session.display.waited = true;
}

LineRead readError() {
    return {ReadResult::readError, errno};
}

} // namespace

LineRead readEditedLine(EditorSession& session, LineBuffer& buffer) {
    beginLine(session.editor);
    startDrawing(session);
    if (!readWhatIsThere(session)) {
        return readError();
    }
    if (waitForInput(session, 0) == Wait::signals) {
        takeSignals(session);
    }
    while (true) {
        takeSignalKeys(session);
        Key key;
        const Take taken = takeKey(session.ahead, key);
        if (taken == Take::key) {
            const KeyEffect effect = applyTaken(session, key);
            if (effect == KeyEffect::accepted) {
                const std::wstring_view line = acceptedLine(session.editor);
                leaveWith(session, line);
                return {takeLine(session, line, buffer), 0};
            }
            if (effect == KeyEffect::endOfInput) {
                leaveWith(session, L"");
                return {ReadResult::endOfInput, 0};
            }
            continue;
        }
        Wait wait = waitForInput(session, 0);
        if (wait == Wait::nothing) {
            drawWhenIdle(session);
            // Whatever comes after a wait is typed anew: a line feed then is
            // a key of its own, not the end of a CR LF.
            session.ahead.afterCarriageReturn = false;
            session.signals.waitForKeys(true);
            wait = waitForInput(session, taken == Take::waitAWhile ? restWait : -1);
            session.signals.waitForKeys(false);
        }
        switch (wait) {
        case Wait::nothing:
            session.ahead.waitedEnough = true;
            break;
        case Wait::signals:
            takeSignals(session);
            break;
        case Wait::input:
            if (!readTyped(session)) {
                return readError();
            }
            break;
        case Wait::failed:
            return readError();
        }
    }
}
