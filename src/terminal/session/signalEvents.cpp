#include "terminal/session/signalEvents.h"

#include <cstdint>

#include "terminal/session/jobControl.h"
#include "terminal/session/resize.h"

namespace {

bool came(std::uint64_t signals, int number) {
    return ((signals >> number) & 1U) != 0;
}

} // namespace

void takeSignals(EditorSession& session) {
    bool continuedNow = false;
    bool resizedNow = false;
    for (std::uint64_t signals = session.signals.takeCame(); signals != 0;
         signals = session.signals.takeCame()) {
        for (const int ending : SignalPipe::endings) {
            if (came(signals, ending)) {
                endProgram(session, ending);
            }
        }
        if (came(signals, SIGTSTP)) {
            stopProgram(session, false);
        }
        continuedNow = continuedNow || came(signals, SIGCONT);
        resizedNow = resizedNow || came(signals, SIGWINCH);
        if (came(signals, SIGCONT) && !ownsTerminal(session.terminal)) {
            // Its continue, once the shell brings it to the foreground,
            // comes in the next round.
            session.stops.away = true;
            stopInTheBackground(session);
        }
    }
    if (continuedNow) {
        // Drawn again at its size now, whatever came with it.
        continued(session);
    } else if (resizedNow && !session.stops.away) {
        resized(session);
    }
}
