#include "terminal/session/lineReading.h"

#include <cerrno>

#include "terminal/session/enteredLine.h"
#include "terminal/session/resize.h"
#include "terminal/session/signalEvents.h"
#include "terminal/session/signalKeys.h"

namespace {

// How long what may be keys typed by a person, or the start of something
// longer, waits for the rest (an Escape in a search, the start of a string
// or of a character, two Escapes): a terminal sends a key at once, so a
// pause this long means that the keys were typed, or that the bytes are no
// character.
constexpr int restWait = 500;

// Draws what the editor shows, once nothing more has been typed. Where the
// program was continued while another process group had the terminal, it
// draws only once it has the terminal again, and then the prompt line too.
void drawWhenIdle(JobControl& jobs, Display& display, Editor& editor) {
    if (!jobs.isAway()) {
        display.drawShown(editor);
    } else if (jobs.ownsTerminal()) {
        jobs.continued(editor);
    }
    display.noteWaited();
}

// An Escape ends an incremental search, as readline's search terminators
// have it, once nothing has followed it for a while; elsewhere it is only
// the Meta prefix of the key to come.
LoneEscape loneEscape(const Editor& editor) {
    return isSearching(editor) ? LoneEscape::key : LoneEscape::metaPrefix;
}

// Whether `step` leaves the line or draws the screen afresh, which the
// screen as the terminal shows it now goes before.
bool leavesOrRedraws(Step step) {
    return step == Step::accept || step == Step::endOfInput || step == Step::clearScreen ||
           step == Step::clearDisplay;
}

LineRead readError() {
    return {ReadResult::readError, errno};
}

// What a key's command asked of the line being read: to go on, or the line
// read as it ended.
struct Ending {
    bool ended = false;
    LineRead read{};
};

Ending seeToStep(Step step, Editor& editor, Display& display, LineBuffer& buffer) {
    switch (step) {
    case Step::accept: {
        const std::wstring_view line = acceptedLine(editor);
        display.finishLine(line);
        return {true, {deliverLine(editor, line, buffer), 0}};
    }
    case Step::endOfInput:
        display.finishLine(L"");
        return {true, {ReadResult::endOfInput, 0}};
    case Step::clearScreen:
    case Step::clearDisplay:
        display.clearAndShowAgain(editor, step == Step::clearDisplay);
        break;
    case Step::ding:
    case Step::abort:
        // readline rings the bell here; the editor keeps the terminal quiet.
    case Step::done:
        break;
    }
    return {};
}

} // namespace

LineRead readEditedLine(EditorSession& session, LineBuffer& buffer) {
    beginLine(session.editor);
    session.display.startLine();
    if (!session.input.readWhatIsThere()) {
        return readError();
    }
    if (session.input.waitFor(0) == Wait::signals) {
        handleSignals(session);
    }
    while (true) {
        actOnSignalKeys(session);
        Key key;
        const Take taken = session.input.takeKey(key, loneEscape(session.editor));
        if (taken == Take::key) {
            const Step step = applyKey(session.editor, key);
            if (leavesOrRedraws(step)) {
                waitOutResizeRun(session);
            }
            const Ending ending = seeToStep(step, session.editor, session.display, buffer);
            if (ending.ended) {
                return ending.read;
            }
            continue;
        }
        Wait wait = session.input.waitFor(0);
        if (wait == Wait::nothing) {
            // While a run of changes of size goes on, nothing is drawn. The
            // wait for the rest of a key is not cut short by its end: the
            // end of that wait tells that the rest did not come.
            const int run = seeToResizeRun(session);
            if (run < 0) {
                drawWhenIdle(session.jobs, session.display, session.editor);
            }
            wait = session.input.waitForKeys(taken == Take::waitAWhile ? restWait : run);
        }
        switch (wait) {
        case Wait::nothing:
            // The rest of a key did not come: what there is, is keys.
            break;
        case Wait::signals:
            handleSignals(session);
            break;
        case Wait::input:
            if (!session.input.readWhatIsThere()) {
                return readError();
            }
            break;
        case Wait::failed:
            return readError();
        }
    }
}
