#include "terminal/session/lineEditor.h"

#include <sys/select.h>

#include <utility>

#include "terminal/session/characterSet.h"
#include "terminal/session/editorSession.h"
#include "terminal/session/jobControl.h"
#include "terminal/session/lineReading.h"

namespace {

bool fitsSelect(int descriptor) {
    return descriptor >= 0 && descriptor < FD_SETSIZE;
}

// Takes the terminal: the signals, the capabilities of its entry, its
// special characters, and the editor's mode, set once and kept between
// lines so that keys typed while a turn prints wait, unechoed, for the
// editor to read them. False where it cannot be set up.
bool startEditor(EditorSession& session) {
    const TerminalModes& modes = session.modes;
    if (!session.signals.isOpen() || !modes.isSaved() ||
        !fitsSelect(session.signals.descriptor()) || !fitsSelect(session.input.descriptor())) {
        return false;
    }
    session.display.readEntry();
    useSpecialCharacters(modes.found(), session.input, session.editor);
    session.jobs.allowSuspend();
    session.signals.keepTerminal(session.input.descriptor(), session.display.output(),
                                 modes.found());
    return modes.setEditorModes();
}

} // namespace

void EndSession::operator()(EditorSession* session) const noexcept {
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the one owner's end.
    delete session;
}

LineEditor::LineEditor(std::string_view prompt, LineViewer viewer) {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
        return;
    }
    chooseCharacterSet();
    std::unique_ptr<EditorSession, EndSession> session(
        new EditorSession(prompt, std::move(viewer)));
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
