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

// The terminal's erase, kill, word-erase and literal-next characters of
// the modes `found`; one that is turned off (_POSIX_VDISABLE) is none.
TerminalCharacters terminalCharactersOf(const termios& found) {
    const auto character = [&found](int index) {
        const auto byte = static_cast<unsigned char>(found.c_cc[index]);
        return byte == static_cast<unsigned char>(_POSIX_VDISABLE) ? noCharacter
                                                                   : static_cast<wchar_t>(byte);
    };
    TerminalCharacters characters;
    characters.erase = character(VERASE);
    characters.kill = character(VKILL);
#ifdef VWERASE
    characters.wordErase = character(VWERASE);
#endif
#ifdef VLNEXT
    characters.literalNext = character(VLNEXT);
#endif
    return characters;
}

} // namespace

void useSpecialCharacters(const termios& found, TerminalInput& input, Editor& editor) {
    input.useSignalCharacters(found);
    bindTerminalCharacters(editor, terminalCharactersOf(found));
}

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

// SIGCONT comes by itself too (kill -CONT to a program that runs), and a
// stop by SIGSTOP cannot be caught: what tells it afterwards is a shell
// that took the terminal meanwhile and left its own modes on it. A shell
// that puts the job's modes back when it continues it (as it saved them at
// the stop) leaves the terminal as a stray continue does: nothing tells
// the two apart, and the editor then draws nothing and sets nothing, as for
// a stray continue; what the shell wrote stays above the line until the
// line is next drawn.
bool JobControl::wasStopped() const {
    return stoppedHere_ || away_ || !modes_.inEditorModes();
}

// Without an answer to where the cursor is: after a stop of the editor's
// own (which left the cursor after the line), or a time away while another
// group had the terminal, a row is begun, and after any other the line is
// left. A continue that comes before the line is drawn needs no more: the
// prompt line was printed after it.
void JobControl::continued(Editor& editor) {
    if (!ownsTerminal()) {
        // Orphaned, or continued in the background again: the next signal,
        // or the next key, finds whether it has the terminal by then.
        away_ = true;
        return;
    }
    if (!wasStopped()) {
        return;
    }
    // The modes the terminal is in now, if ordinary, are those to put back
    // from now on, at the end and by a signal that ends the program, and
    // their special characters those the editor acts on.
    modes_.adoptOrdinary();
    signals_.keepTerminal(input_.descriptor(), display_.output(), modes_.found());
    useSpecialCharacters(modes_.found(), input_, editor);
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
