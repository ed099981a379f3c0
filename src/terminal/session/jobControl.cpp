#include "terminal/session/jobControl.h"

#include <unistd.h>

#include "terminal/session/cursorQuestion.h"

namespace {

// Whether job control can stop the program. A process group whose members'
// parents are all in it or outside its session is orphaned (POSIX): the
// system stops none of it, and nobody would continue it. That is so of a
// session leader's group, whose parent is outside the session: there the
// modes are left as they are, so that nothing typed meanwhile is echoed by
// the terminal. A parent in the program's own group (sh -c) may be the
// child of a shell with job control: there the program is taken to stop.
bool jobControlCanStop() {
    const pid_t session = getsid(0);
    return session >= 0 && getsid(getppid()) == session;
}

} // namespace

JobControl::JobControl(SignalPipe& signals, TerminalModes& modes, TerminalInput& input,
                       Display& display)
    : signals_(signals), modes_(modes), input_(input), display_(display) {}

void JobControl::allowSuspend() {
    maySuspend_ = signals_.takes(SIGTSTP);
}

bool JobControl::ownsTerminal() const {
    const pid_t foreground = tcgetpgrp(input_.descriptor());
    return foreground < 0 || foreground == getpgrp();
}

bool JobControl::isAway() const {
    return away_;
}

void JobControl::stop(bool toGroup) {
    if (!maySuspend_ || !jobControlCanStop()) {
        return;
    }
    // What the shell writes comes after the line.
    display_.goToLineEnd();
    modes_.restore();
    signals_.actAsDefault(SIGTSTP, toGroup);
    if (signals_.hasCome(SIGCONT)) {
        // The continue is seen to as signals are.
        stoppedHere_ = true;
        return;
    }
    // Not stopped after all: the editor's mode again at once.
    (void)modes_.setEditorModes();
}

void JobControl::stopInTheBackground() {
    away_ = true;
    signals_.actAsDefault(SIGTTOU, true);
}

// Without an answer to where the cursor is: after a stop of the editor's
// own (which left the cursor after the line), or a time away while another
// group had the terminal, a row is begun, and after any other the line is
// left. A continue that comes before the line is drawn needs no more: the
// prompt line was printed after it.
void JobControl::continued(const Editor& editor) {
    if (!ownsTerminal()) {
        // Orphaned, or continued in the background again: the next signal,
        // or the next key, finds whether it has the terminal by then.
        away_ = true;
        return;
    }
    // The modes the terminal is in now, if ordinary, are those to put back
    // from now on, at the end and by a signal that ends the program.
    modes_.adoptOrdinary();
    signals_.keepTerminal(input_.descriptor(), display_.output(), modes_.found());
    (void)modes_.setEditorModes();
    const bool writtenOn = stoppedHere_ || away_;
    stoppedHere_ = away_ = false;
    if (!writtenOn && !display_.waited()) {
        return;
    }
    const int column =
        drawsRows(display_.can()) && display_.answers() ? askCursorColumn(input_, display_) : -1;
    display_.showAgainAfterStop(column, writtenOn, editor);
}
