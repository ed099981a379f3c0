#include "terminal/session/signalEvents.h"

#include <cstdint>

#include "terminal/session/resize.h"

namespace {

bool came(std::uint64_t signals, int number) {
    return ((signals >> number) & 1U) != 0;
}

} // namespace

void handleSignals(EditorSession& session) {
    bool continuedNow = false;
    bool resizedNow = false;
    for (std::uint64_t signals = session.signals.collectCame(); signals != 0;
         signals = session.signals.collectCame()) {
        for (const int ending : SignalPipe::endings) {
            if (came(signals, ending)) {
                endProgram(session.display, session.signals, ending);
            }
        }
        if (came(signals, SIGTSTP)) {
            session.jobs.stop(false);
        }
        continuedNow = continuedNow || came(signals, SIGCONT);
        resizedNow = resizedNow || came(signals, SIGWINCH);
        if (came(signals, SIGCONT) && !session.jobs.ownsTerminal()) {
            // Its continue, once the shell brings it to the foreground,
            // comes in the next round.
            session.jobs.stopInTheBackground();
        }
    }
    if (continuedNow) {
        // Drawn again at its size now, whatever came with it.
        session.jobs.continued(session.editor);
    } else if (resizedNow && !session.jobs.isAway()) {
        sizeChanged(session);
    }
}

void endProgram(Display& display, SignalPipe& signals, int number) {
    display.leaveAsDrawn();
    signals.endBy(number);
}
