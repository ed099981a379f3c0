#include "terminal/session/lineEditor.h"

#include <sys/select.h>

#include <utility>

#include "terminal/screen/terminalCapabilities.h"
#include "terminal/session/characterSet.h"
#include "terminal/session/editorSession.h"
#include "terminal/session/lineReading.h"
#include "terminal/session/signalKeys.h"

namespace {

bool fitsSelect(int descriptor) {
    return descriptor >= 0 && descriptor < FD_SETSIZE;
}

// Takes the terminal: the signals, the capabilities of its entry, its
// signal characters, and the editor's mode, set once and kept between lines
// so that keys typed while a turn prints wait, unechoed, for the editor to
// read them. False where it cannot be set up.
bool startEditor(EditorSession& session) {
    Terminal& terminal = session.terminal;
    if (!session.signals.isOpen() || !terminal.modes.isSaved() ||
        !fitsSelect(session.signals.descriptor()) || !fitsSelect(terminal.input)) {
        return false;
    }
    // Without an entry, or without a way up and a way to clear, the line
    // goes on one row: what readCapabilities leaves is a terminal that
    // can do neither.
    (void)readCapabilities(terminal.output, terminal.can, terminal.entryColumns);
    session.display.answers = answersCursorQuestion(terminal.can);
    terminal.signalKeys = signalKeysOf(terminal.modes.found());
    session.stops.maySuspend = session.signals.takes(SIGTSTP);
    session.signals.keepTerminal(terminal.input, terminal.output, terminal.modes.found());
    return terminal.modes.setEditorModes();
}

} // namespace

LineEditor::LineEditor(std::string_view prompt) {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
        return;
    }
    chooseCharacterSet();
    auto session = std::make_unique<EditorSession>(prompt);
    if (!startEditor(*session)) {
        // Lines are read as they come, in the locale the program started in.
        session.reset();
        leaveCharacterSet();
        return;
    }
    session_ = std::move(session);
}

LineRead LineEditor::operator()(LineBuffer& buffer) {
    return readEditedLine(*session_, buffer);
}

LineEditor::~LineEditor() = default;
LineEditor::LineEditor(LineEditor&& other) noexcept = default;
LineEditor& LineEditor::operator=(LineEditor&& other) noexcept = default;

LineEditor::operator bool() const {
    return session_ != nullptr;
}
