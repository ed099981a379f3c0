// What the line editor does when the terminal or a signal asks for it: the
// line drawn as it stands, drawn again after a change of width or a stop,
// and the program stopped or ended with the terminal as it was found.

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "base/descriptorWrite.h"
#include "terminal/editorSession.h"

namespace {

// After a stop: the modes the terminal is in now, if ordinary, are those to
// put back from now on, at the end and by a signal that ends the program.
void takeOrdinaryModes(EditorSession& session) {
    session.modes.takeOrdinary();
    SignalPipe::keepModes(STDIN_FILENO, session.modes.found());
}

// How long the terminal has to answer where its cursor is: a terminal
// answers at once, and one over a slow link in less.
constexpr std::chrono::milliseconds answerWait{1000};

// Asks the terminal where its cursor is and waits a while for the answer,
// keeping what is typed meanwhile. The cursor's column, counted from 0, or
// -1 if no answer came in time: then the terminal is taken to be one that
// does not answer, and is not asked again; a late answer is an escape
// sequence the editor does not know, and is dropped when it comes.
int askCursorColumn(EditorSession& session) {
    writeToTerminal("\x1b[6n");
    TypeAhead& ahead = session.ahead;
    const auto deadline = std::chrono::steady_clock::now() + answerWait;
    while (true) {
        const int column = takeCursorColumn(ahead);
        if (column >= 0) {
            return column;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        std::size_t room = 0;
        (void)roomFor(ahead, room);
        pollfd ready{STDIN_FILENO, POLLIN, 0};
        SignalPipe::waitForKeys(true);
        const int waited =
            left.count() <= 0 || room == 0 ? 0 : poll(&ready, 1, static_cast<int>(left.count()));
        SignalPipe::waitForKeys(false);
        // A terminal that cannot be read shows up as such at the next read.
        if (left.count() <= 0 || room == 0 || (waited > 0 && !readTyped(ahead))) {
            session.answers = false;
            return -1;
        }
    }
}

// Writes `out`, then the prompt line on the row it leaves the cursor at, and
// under it the line being edited, drawn afresh.
void showPromptAndLine(EditorSession& session, std::string out) {
    out += session.prompt;
    out += "\r\n";
    session.drawing = Drawing{};
    writeToTerminal(out);
    drawEdited(session);
}

// After a change of the terminal's width the line is drawn again. Where the
// terminal's way of changing width is known (its answer to where its cursor
// is tells which, where the two ways differ, and what it tells holds for the
// rest of the run), what it shows is known and only what differs from the
// line at the new width is written again; otherwise the line is drawn again
// from its first row, or from the prompt line where that row is not known.
void resized(EditorSession& session) {
    EditLine* const editor = session.editor.get();
    const ScreenSize now = screenSize(editor);
    if (now.columns == session.screen.columns) {
        // The height alone: the line stays as it is drawn.
        session.screen = now;
        return;
    }
    std::string out = "\r";
    if (!drawsRows(session.can)) {
        // The line is on one row. Where that row is wider than the screen
        // is now, the terminal has cut it or wrapped it again, and it has
        // no way up and none to clear: the line is shown on the next row.
        if (session.drawing.shown.end.column >= now.columns) {
            out += "\r\n";
            session.drawing = Drawing{};
        }
        session.screen = now;
        writeToTerminal(out);
        drawEdited(session);
        return;
    }
    const ResizeGuesses guesses = guessesAfterResize(session.drawing, now.columns);
    if (needsAnswer(guesses) && session.reflow == Reflow::unknown && session.answers) {
        const int answer = askCursorColumn(session);
        session.reflow = reflowFrom(guesses, now.columns, answer, session.reflow);
    }
    if (session.reflow != Reflow::unknown && !session.drawing.sideways) {
        // What the terminal shows is known: only what differs from the line
        // drawn at the new width is written.
        session.drawing = shownAfterResize(session.drawing, now.columns, session.reflow);
        session.screen = now;
        drawEdited(session);
        return;
    }
    const Restart restart = restartAfterResize(guesses, session.reflow, now.columns,
                                               static_cast<int>(session.prompt.size()));
    for (int row = 0; row < restart.rowsUp; ++row) {
        out += session.can.up;
    }
    clearToEnd(session.can, 0, now.columns, out);
    session.screen = now;
    if (restart.withPrompt) {
        showPromptAndLine(session, out);
        return;
    }
    session.drawing = Drawing{};
    writeToTerminal(out);
    drawEdited(session);
}

// The program goes on after a stop: whoever had the terminal meanwhile may
// have changed its modes and its size, and written on it. The editor's mode
// is set again, and the prompt line and the line are shown again on a row
// of their own. Where the terminal says that the cursor is still where the
// editor left it, nothing was written and the line is left as it is drawn;
// at the start of a row, the shell has left it there (it writes that the
// job stopped on a row of its own); elsewhere a row is begun. Without an
// answer: after a stop of the editor's own (which left the cursor after
// the line) a row is begun, and after any other the line is left. A
// continue that comes before a line is read needs no more: the prompt line
// was printed after it.
void continued(EditorSession& session) {
    EditLine* const editor = session.editor.get();
    takeOrdinaryModes(session);
    el_set(editor, EL_PREP_TERM, 0);
    el_set(editor, EL_PREP_TERM, 1);
    const bool stoppedHere = session.stoppedHere;
    session.stoppedHere = false;
    if (!stoppedHere && !session.waited) {
        return;
    }
    const int column = drawsRows(session.can) && session.answers ? askCursorColumn(session) : -1;
    std::string out;
    if (column == session.drawing.cursor.column || (column < 0 && !stoppedHere)) {
        leaveLine(session.can, session.drawing, out);
    } else if (column != 0) {
        out = "\r\n";
    }
    session.screen = screenSize(editor);
    showPromptAndLine(session, out);
}

bool came(std::uint64_t signals, int number) {
    return ((signals >> number) & 1U) != 0;
}

} // namespace

void writeToTerminal(const std::string& text) {
    (void)writeEvery(STDOUT_FILENO, text.data(), text.size());
}

bool readTyped(TypeAhead& ahead) {
    std::size_t room = 0;
    char* const into = roomFor(ahead, room);
    const ssize_t count = read(STDIN_FILENO, into, room);
    if (count > 0) {
        received(ahead, static_cast<std::size_t>(count));
        return true;
    }
    if (count == 0) {
        // In the editor's mode a terminal reads no end of file (Ctrl-D is
        // a key): it has hung up.
        errno = EIO;
        return false;
    }
    return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
}

ScreenSize screenSize(EditLine* editor) {
    el_resize(editor);
    winsize size{};
    ScreenSize screen;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
        screen = {size.ws_row, size.ws_col};
    }
    if (screen.columns <= 0) {
        el_get(editor, EL_GETTC, "co", &screen.columns);
    }
    if (screen.columns <= 0) {
        screen.columns = 80;
    }
    return screen;
}

void drawEdited(EditorSession& session) {
    const LineInfoW& line = *el_wline(session.editor.get());
    const std::wstring_view text(line.buffer,
                                 static_cast<std::size_t>(line.lastchar - line.buffer));
    std::string out;
    drawLine(text, static_cast<std::size_t>(line.cursor - line.buffer), session.screen, session.can,
             session.drawing, out);
    writeToTerminal(out);
}

void leaveEdited(EditorSession& session, std::wstring_view line) {
    std::string out;
    drawLine(line, line.size(), session.screen, session.can, session.drawing, out);
    leaveLine(session.can, session.drawing, out);
    writeToTerminal(out);
}

void clearAndShowAgain(EditorSession& session) {
    std::string out;
    if (!session.can.clearScreen.empty()) {
        out = session.can.clearScreen;
    } else {
        leaveLine(session.can, session.drawing, out);
    }
    session.screen = screenSize(session.editor.get());
    showPromptAndLine(session, out);
}

void stopProgram(EditorSession& session, bool toGroup) {
    if (!session.maySuspend) {
        return;
    }
    // What the shell writes comes after the line.
    std::string out;
    goToEnd(session.can, session.drawing, out);
    writeToTerminal(out);
    EditLine* const editor = session.editor.get();
    el_set(editor, EL_PREP_TERM, 0);
    session.modes.restore();
    SignalPipe::actAsDefault(SIGTSTP, toGroup);
    // Continued, or never stopped where job control cannot stop the
    // program (an orphaned process group): the editor's mode again.
    session.stoppedHere = SignalPipe::hasCome(SIGCONT);
    takeOrdinaryModes(session);
    el_set(editor, EL_PREP_TERM, 1);
}

void endProgram(EditorSession& session, int number) {
    std::string out;
    leaveLine(session.can, session.drawing, out);
    writeToTerminal(out);
    session.modes.restore();
    SignalPipe::actAsDefault(number, false);
    // Should the signal not have ended it.
    _exit(128 + number);
}

void takeSignals(EditorSession& session) {
    const std::uint64_t signals = session.signals.takeCame();
    for (const int ending : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
        if (came(signals, ending)) {
            endProgram(session, ending);
        }
    }
    if (came(signals, SIGTSTP)) {
        stopProgram(session, false);
    }
    if (came(signals, SIGCONT)) {
        continued(session);
    } else if (came(signals, SIGWINCH)) {
        resized(session);
    }
}
