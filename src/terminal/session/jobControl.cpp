#include "terminal/session/jobControl.h"

#include <string>

#include "terminal/session/cursorQuestion.h"
#include "terminal/session/display.h"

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

// The modes the terminal is in now, if ordinary, are those to put back from
// now on, at the end and by a signal that ends the program.
void takeOrdinaryModes(EditorSession& session) {
    Terminal& terminal = session.terminal;
    terminal.modes.takeOrdinary();
    session.signals.keepTerminal(terminal.input, terminal.output, terminal.modes.found());
}

} // namespace

bool ownsTerminal(const Terminal& terminal) {
    const pid_t foreground = tcgetpgrp(terminal.input);
    return foreground < 0 || foreground == getpgrp();
}

void stopProgram(EditorSession& session, bool toGroup) {
    if (!session.stops.maySuspend || !jobControlCanStop()) {
        return;
    }
    // What the shell writes comes after the line.
    goToLineEnd(session);
    session.terminal.modes.restore();
    session.signals.actAsDefault(SIGTSTP, toGroup);
    if (session.signals.hasCome(SIGCONT)) {
        // The continue is seen to as signals are.
        session.stops.stoppedHere = true;
        return;
    }
    // Not stopped after all: the editor's mode again at once.
    (void)session.terminal.modes.setEditorModes();
}

void stopInTheBackground(const EditorSession& session) {
    session.signals.actAsDefault(SIGTTOU, true);
}

// Where the terminal says that the cursor is still where the editor left
// it, nothing was written and the line is left as it is drawn; at the start
// of a row, the shell has left it there (it writes that the job stopped on
// a row of its own); elsewhere a row is begun. Without an answer: after a
// stop of the editor's own (which left the cursor after the line), or a
// time away while another group had the terminal, a row is begun, and
// after any other the line is left. A continue that comes before the line
// is drawn needs no more: the prompt line was printed after it.
void continued(EditorSession& session) {
    if (!ownsTerminal(session.terminal)) {
        // Orphaned, or continued in the background again: the next signal,
        // or the next key, finds whether it has the terminal by then.
        session.stops.away = true;
        return;
    }
    takeOrdinaryModes(session);
    (void)session.terminal.modes.setEditorModes();
    Stops& stops = session.stops;
    const bool writtenOn = stops.stoppedHere || stops.away;
    stops.stoppedHere = stops.away = false;
    Display& display = session.display;
    if (!writtenOn && !display.waited) {
        return;
    }
    const int column =
        drawsRows(session.terminal.can) && display.answers ? askCursorColumn(session) : -1;
    std::string out;
    if (column == display.drawing.cursor.column || (column < 0 && !writtenOn)) {
        leaveLine(session.terminal.can, display.drawing, out);
    } else if (column != 0) {
        out = "\r\n";
    }
    display.screen = screenSize(session.terminal);
    showPromptAndLine(session, out);
}

void endProgram(EditorSession& session, int number) {
    std::string out;
    leaveLine(session.terminal.can, session.display.drawing, out);
    writeToTerminal(session, out);
    session.signals.keepRowsToLeave(0);
    session.terminal.modes.restore();
    session.signals.actAsDefault(number, false);
    // Should the signal not have ended it.
    _exit(128 + number);
}
