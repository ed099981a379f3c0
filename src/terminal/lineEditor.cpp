#include "terminal/lineEditor.h"

#ifdef INFIX_CALC_HAVE_LIBEDIT

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <utility>

#include "terminal/editorSession.h"
#include "terminal/keyTable.h"
#include "terminal/lineDrawing.h"

namespace {

// How long an Escape, the start of a key's escape sequence, or the start of
// a character waits for the rest: a terminal sends a key at once, so a
// pause this long means that Escape was typed as a key of its own, or that
// the bytes are no character.
constexpr int restWait = 500;

// The dialogue prints its own prompt; the editor adds none.
const wchar_t* emptyPrompt(EditLine* /*editor*/) {
    return L"";
}

bool isAsciiCodeset(std::string_view codeset) {
    return codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII";
}

// Typed text is decoded in the terminal's encoding, as the environment's
// LC_CTYPE names it. The "C" and POSIX locales know no byte from 128 up,
// though nearly every terminal speaks UTF-8, so there the editor uses
// C.UTF-8 where the system has it. Only LC_CTYPE changes, and only for the
// editor: the calculator's character classes are byte tests.
void chooseCharacterSet() {
    if (std::setlocale(LC_CTYPE, "") == nullptr || isAsciiCodeset(nl_langinfo(CODESET))) {
        // Without it the bytes from 128 up still come through, escaped.
        (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

// A capability's string, empty where the terminal has none.
std::string capability(EditLine* editor, const char* name) {
    char* value = nullptr;
    if (el_get(editor, EL_GETTC, name, &value) != 0 || value == nullptr) {
        return {};
    }
    return withoutDelays(value);
}

bool flag(EditLine* editor, const char* name) {
    char* value = nullptr;
    return el_get(editor, EL_GETTC, name, &value) == 0 && value != nullptr &&
           std::strcmp(value, "yes") == 0;
}

TerminalCapabilities capabilitiesOf(EditLine* editor) {
    TerminalCapabilities can;
    can.up = capability(editor, "up");
    can.clearToEnd = capability(editor, "cd");
    can.clearScreen = capability(editor, "cl");
    can.autoMargins = flag(editor, "am");
    can.magicMargins = flag(editor, "xn");
    return can;
}

// What a wait for keys ended with: keys, a signal (or an interruption that
// may be one), nothing in the time given, a failure.
enum class Wait { input, signals, nothing, failed };

// Waits up to `timeout` milliseconds (-1: without end) for keys or signals.
Wait waitForInput(const EditorSession& session, int timeout) {
    std::array<pollfd, 2> ready{
        {{STDIN_FILENO, POLLIN, 0}, {session.signals.descriptor(), POLLIN, 0}}};
    const int count = poll(ready.data(), ready.size(), timeout);
    if (count < 0) {
        return errno == EINTR ? Wait::signals : Wait::failed;
    }
    if (ready[1].revents != 0) {
        return Wait::signals;
    }
    return count == 0 ? Wait::nothing : Wait::input;
}

// The editor's character reader, which libedit calls for the next key
// once it has done what the key before asked. The line is shown whenever
// nothing more has been typed, signals are seen to as they come, and a
// byte that is no character of the locale is a key of its own.
int readCharacter(EditLine* editor, wchar_t* character) {
    EditorSession& session = sessionOf(editor);
    while (true) {
        tidyLine(editor);
        const Take take = takeKey(session.ahead, isSearching(*el_wline(editor)), *character);
        if (take == Take::key) {
            return 1;
        }
        Wait wait = waitForInput(session, 0);
        if (wait == Wait::nothing) {
            drawEdited(session);
            session.waited = true;
            SignalPipe::waitForKeys(true);
            wait = waitForInput(session, take == Take::waitAWhile ? restWait : -1);
            SignalPipe::waitForKeys(false);
        }
        switch (wait) {
        case Wait::nothing:
            session.ahead.waitedEnough = true;
            break;
        case Wait::signals:
            takeSignals(session);
            break;
        case Wait::input:
            if (!readTyped(session.ahead)) {
                session.readError = errno;
                return -1;
            }
            break;
        case Wait::failed:
            session.readError = errno;
            return -1;
        }
    }
}

// The editor reads no configuration file and keeps its history in memory
// only, for this run. False where it cannot be set up.
bool startEditor(EditorSession& session) {
    if (!session.signals.isOpen() || !session.modes.isSaved()) {
        return false;
    }
    session.discarded.reset(std::fopen("/dev/null", "w"));
    if (session.discarded == nullptr) {
        return false;
    }
    (void)fcntl(fileno(session.discarded.get()), F_SETFD, FD_CLOEXEC);
    session.history.reset(history_winit());
    session.editor.reset(el_init("infix-calc", stdin, stdout, session.discarded.get()));
    if (session.history == nullptr || session.editor == nullptr) {
        return false;
    }
    EditLine* const editor = session.editor.get();
    // libedit looks at standard output once, to see that it is a terminal;
    // what it would draw there goes nowhere.
    el_set(editor, EL_SETFP, 1, session.discarded.get());
    session.maySuspend = session.signals.takes(SIGTSTP);

    HistEventW event{};
    history_w(session.history.get(), &event, H_SETSIZE, 1000);
    history_w(session.history.get(), &event, H_SETUNIQUE, 1);
    el_set(editor, EL_CLIENTDATA, &session);
    el_set(editor, EL_EDITOR, "emacs");
    el_wset(editor, EL_PROMPT, emptyPrompt);
    el_wset(editor, EL_HIST, history_w, session.history.get());
    el_wset(editor, EL_GETCFN, readCharacter);
    // Ctrl-C, Ctrl-Z and Ctrl-\ are keys of the editor, not signals, and
    // the editor's mode holds between lines too: the same mode for reading
    // a line (-d) and for the rest of the time (-x), so that keys typed
    // while a turn prints wait, unechoed, for the editor to read them.
    el_set(editor, EL_SETTY, "-d", "-isig", nullptr);
    el_set(editor, EL_SETTY, "-x", "-isig", "-icanon", "-echo", "-iexten", "min=^A", "time=^@",
           nullptr);
    // In wide characters: libedit keeps the names as given, where it would
    // copy narrow ones and never free the copies.
    el_wset(editor, EL_ADDFN, L"calc-abandon-line", L"Drop the line", abandonLine);
    el_wset(editor, EL_ADDFN, L"calc-suspend", L"Stop the program", suspend);
    el_wset(editor, EL_ADDFN, L"calc-quit", L"End the program as SIGQUIT does", quit);
    el_wset(editor, EL_ADDFN, L"calc-clear-screen", L"Clear the screen", clearScreen);
    el_wset(editor, EL_ADDFN, L"calc-quoted-insert", L"Insert the next key as it is", quotedInsert);
    for (const KeyBinding& binding : keyBindings) {
        el_set(editor, EL_BIND, binding.keys, binding.command, nullptr);
    }
    session.can = capabilitiesOf(editor);
    SignalPipe::keepModes(STDIN_FILENO, session.modes.found());
    return true;
}

LineRead readEditedLine(EditorSession& session, LineBuffer& buffer) {
    EditLine* const editor = session.editor.get();
    while (true) {
        session.abandoned = false;
        session.waited = false;
        session.readError = 0;
        session.drawing = Drawing{};
        session.screen = screenSize(editor);
        int count = 0;
        const wchar_t* const text = el_wgets(editor, &count);
        if (text == nullptr && count < 0) {
            // Where libedit's own handling of the terminal failed, errno
            // says why.
            return {ReadResult::readError, session.readError != 0 ? session.readError : errno};
        }
        std::wstring_view line;
        if (text != nullptr) {
            line = std::wstring_view(text, static_cast<std::size_t>(count));
            line = line.substr(0, line.find(L'\n'));
        }
        leaveEdited(session, line);
        if (session.abandoned) {
            // A fresh line, under the prompt line again, as shells do it.
            writeToTerminal(std::string(session.prompt) + "\r\n");
            continue;
        }
        if (text == nullptr) {
            // Ctrl-D on an empty line: the input ends.
            return {ReadResult::endOfInput, 0};
        }
        return {takeLine(session, line, buffer), 0};
    }
}

} // namespace

EditorSession& sessionOf(EditLine* editor) {
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    return *static_cast<EditorSession*>(data);
}

LineEditor::LineEditor(std::string_view prompt) {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
        return;
    }
    chooseCharacterSet();
    auto session = std::make_unique<EditorSession>(prompt);
    if (!startEditor(*session)) {
        // Lines are read as they come, in the locale the program started in.
        session.reset();
        (void)std::setlocale(LC_CTYPE, "C");
        return;
    }
    session_ = std::move(session);
}

LineRead LineEditor::operator()(LineBuffer& buffer) {
    return readEditedLine(*session_, buffer);
}

#else

struct EditorSession {};

LineEditor::LineEditor(std::string_view /*prompt*/) {}

LineRead LineEditor::operator()(LineBuffer& /*buffer*/) {
    return {ReadResult::endOfInput, 0};
}

#endif

LineEditor::~LineEditor() = default;
LineEditor::LineEditor(LineEditor&& other) noexcept = default;
LineEditor& LineEditor::operator=(LineEditor&& other) noexcept = default;

LineEditor::operator bool() const {
    return session_ != nullptr;
}
