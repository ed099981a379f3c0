#include "terminal/lineEditor.h"

#ifdef INFIX_CALC_HAVE_LIBEDIT

#include <histedit.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string_view>

#include "base/characterClass.h"

namespace {

// A byte that is no character of the locale goes through the editor as the
// code point escapedBytes + byte (libedit shows it as \U+DCxx), so that it
// comes out again as the same byte: every byte typed is a byte of the line.
constexpr wchar_t escapedBytes = 0xDC00;

wchar_t escaped(char byte) {
    return escapedBytes + static_cast<unsigned char>(byte);
}

// What the editor's own key functions and character reader share; libedit
// hands it to them as its client data.
struct EditorState {
    // The line shown above the line being edited, when the screen is drawn anew.
    std::string_view prompt;
    EditLine* editor = nullptr;
    HistoryW* lines = nullptr;
    FILE* terminal = stdout;
    // SIGWINCH and SIGCONT are blocked while a line is edited and read from
    // this descriptor, so that the reader sees them without a handler.
    sigset_t watched{};
    int signals = -1;
    // Whether ^Z may stop the program: not if SIGTSTP came ignored.
    bool maySuspend = false;
    // Set by ^C: the line being read is dropped.
    bool abandoned = false;
    // The width the line was last laid out for.
    int columns = 0;
    // Whether the terminal owes an answer to where its cursor is.
    bool reportDue = false;
    // Bytes read from the terminal and not yet taken as characters: the
    // start of a character still incomplete, or what was typed ahead.
    std::array<char, 256> pending{};
    std::size_t pendingStart = 0;
    std::size_t pendingEnd = 0;
};

void endEditor(EditorState* state) {
    if (state->editor != nullptr) {
        el_end(state->editor);
    }
    if (state->lines != nullptr) {
        history_wend(state->lines);
    }
    if (state->signals >= 0) {
        close(state->signals);
    }
    delete state;
}

EditorState& stateOf(EditLine* editor) {
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    return *static_cast<EditorState*>(data);
}

// What the editor writes goes through libedit's own stream, in order with
// libedit's drawing. A terminal that cannot be written is left to show up as
// one that cannot be read.
void writeToTerminal(const EditorState& state, std::string_view text) {
    (void)std::fwrite(text.data(), 1, text.size(), state.terminal);
}

void flushTerminal(const EditorState& state) {
    (void)std::fflush(state.terminal);
}

// The dialogue prints its own prompt; the editor adds none.
const char* emptyPrompt(EditLine* /*editor*/) {
    return "";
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

enum class Report { none, partial, whole };

// Whether the `size` bytes at `bytes` begin with the terminal's report of
// where its cursor is (ESC [ row ; column R), or with what may still become
// one; of a whole report, its length and the column, counted from 0.
Report cursorReport(const char* bytes, std::size_t size, std::size_t& length, int& column) {
    // Each '0' stands for one digit or more.
    constexpr std::string_view shape = "\x1b[0;0R";
    std::size_t at = 0;
    for (const char part : shape) {
        if (part != '0') {
            if (at == size) {
                return Report::partial;
            }
            if (bytes[at] != part) {
                return Report::none;
            }
            ++at;
            continue;
        }
        const std::size_t first = at;
        int value = 0;
        for (; at < size && isDigit(static_cast<unsigned char>(bytes[at])); ++at) {
            value = std::min(value * 10 + (bytes[at] - '0'), 100000);
        }
        if (at == size) {
            return Report::partial;
        }
        if (at == first) {
            return Report::none;
        }
        // The second number is the column's, from 1.
        column = value - 1;
    }
    length = at;
    return Report::whole;
}

// Takes the next character from the bytes read ahead, if they hold a whole
// one.
bool takeCharacter(EditorState& state, wchar_t& character) {
    const char* const bytes = state.pending.data() + state.pendingStart;
    const std::size_t size = state.pendingEnd - state.pendingStart;
    if (size == 0) {
        return false;
    }
    if (state.reportDue) {
        std::size_t reportLength = 0;
        int column = 0;
        switch (cursorReport(bytes, size, reportLength, column)) {
        case Report::whole:
            state.pendingStart += reportLength;
            state.reportDue = false;
            return takeCharacter(state, character);
        case Report::partial:
            // No report is as long as the buffer: what fills it was typed,
            // and waiting for more would have nothing to read it into.
            if (size < state.pending.size()) {
                return false;
            }
            break;
        case Report::none:
            break;
        }
    }
    std::mbstate_t shift{};
    std::size_t length = std::mbrtowc(&character, bytes, size, &shift);
    const bool incomplete = length == static_cast<std::size_t>(-2);
    if (incomplete && size < MB_CUR_MAX) {
        return false;
    }
    if (incomplete || length == static_cast<std::size_t>(-1)) {
        character = escaped(bytes[0]);
        length = 1;
    }
    // A NUL byte is a character of length 0 to mbrtowc.
    state.pendingStart += length == 0 ? 1 : length;
    return true;
}

// Reads what the terminal has to give after the bytes still pending. False,
// with errno set, when it cannot be read.
bool readAhead(EditorState& state) {
    const std::size_t kept = state.pendingEnd - state.pendingStart;
    std::memmove(state.pending.data(), state.pending.data() + state.pendingStart, kept);
    state.pendingStart = 0;
    state.pendingEnd = kept;
    const ssize_t count =
        read(STDIN_FILENO, state.pending.data() + kept, state.pending.size() - kept);
    if (count > 0) {
        state.pendingEnd += static_cast<std::size_t>(count);
        return true;
    }
    if (count == 0) {
        // In the editor's mode a terminal reads no end of file (^D is a key):
        // it has hung up.
        errno = EIO;
        return false;
    }
    return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
}

void takeSignals(EditLine* editor, EditorState& state);

// The editor's character reader. Unlike libedit's own it goes on after an
// interrupted read, keeps bytes that are no character of the locale, and
// redraws the line when the terminal is resized or the program continued.
int readCharacter(EditLine* editor, wchar_t* character) {
    EditorState& state = stateOf(editor);
    while (!takeCharacter(state, *character)) {
        std::array<pollfd, 2> ready{{{STDIN_FILENO, POLLIN, 0}, {state.signals, POLLIN, 0}}};
        if (poll(ready.data(), ready.size(), -1) < 0) {
            if (errno != EINTR) {
                return -1;
            }
            // The editor's handler of a signal, SIGTSTP where it cannot stop
            // the program, may have left the terminal in its ordinary mode.
            el_set(editor, EL_PREP_TERM, 1);
            continue;
        }
        if (ready[1].revents != 0) {
            takeSignals(editor, state);
        }
        if (ready[0].revents != 0 && !readAhead(state)) {
            return -1;
        }
    }
    return 1;
}

int editorColumns(EditLine* editor) {
    int columns = 0;
    el_get(editor, EL_GETTC, "co", &columns);
    return columns;
}

void echoCapability(EditLine* editor, const char* capability) {
    el_set(editor, EL_ECHOTC, capability, nullptr);
}

struct Place {
    int row;
    int column;
};

// Where the cursor of `line` is, from its first row and column, when it is
// laid out `columns` wide as libedit lays it out: a tab goes on to the next
// multiple of 8, a control character takes two cells (^X), one that the
// locale cannot print 7 or 8 (\U+XXXX), and a double-width character that
// does not fit in a row starts the next one.
Place cursorPlace(const LineInfoW& line, int columns) {
    Place place{0, 0};
    const auto put = [&place, columns](int width) {
        if (place.column + width > columns) {
            ++place.row;
            place.column = 0;
        }
        place.column += width;
        if (place.column >= columns) {
            ++place.row;
            place.column = 0;
        }
    };
    for (const wchar_t* c = line.buffer; c < line.cursor; ++c) {
        if (*c == L'\t') {
            do {
                put(1);
            } while (place.column % 8 != 0);
        } else if (*c < 0x100 && std::iswcntrl(static_cast<wint_t>(*c)) != 0) {
            put(1);
            put(1);
        } else if (std::iswprint(static_cast<wint_t>(*c)) != 0) {
            const int width = wcwidth(*c);
            put(width > 0 ? width : 0);
        } else {
            for (int cell = *c > 0xFFFF ? 8 : 7; cell > 0; --cell) {
                put(1);
            }
        }
    }
    return place;
}

// Asks the terminal where its cursor is and waits a while for the answer,
// keeping what is typed meanwhile. The cursor's column, counted from 0, or
// -1 if no answer came in time; a late answer is dropped when it comes.
int askCursorColumn(EditorState& state) {
    writeToTerminal(state, "\x1b[6n");
    flushTerminal(state);
    state.reportDue = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (true) {
        for (std::size_t at = state.pendingStart; at < state.pendingEnd; ++at) {
            std::size_t length = 0;
            int column = 0;
            if (cursorReport(state.pending.data() + at, state.pendingEnd - at, length, column) ==
                Report::whole) {
                char* const report = state.pending.data() + at;
                std::memmove(report, report + length, state.pendingEnd - at - length);
                state.pendingEnd -= length;
                state.reportDue = false;
                return column;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{STDIN_FILENO, POLLIN, 0};
        if (left.count() <= 0 || state.pendingEnd == state.pending.size() ||
            (poll(&ready, 1, static_cast<int>(left.count())) > 0 && !readAhead(state))) {
            return -1;
        }
    }
}

void writePromptLine(const EditorState& state) {
    writeToTerminal(state, state.prompt);
    writeToTerminal(state, "\r\n");
}

// After a change of width the line is drawn again from its first row. The
// terminal either kept its rows as they were (the cursor is where it was
// at the old width) or wrapped the line again at the new width (the cursor
// is where it would be at the new width); where the two differ, its answer
// to where the cursor is tells which. Without an answer that tells, the line
// is drawn again from above the prompt line on both counts, at worst over
// rows of the blank lines before the prompt line.
void redrawResized(EditLine* editor, EditorState& state) {
    el_resize(editor);
    const int columns = editorColumns(editor);
    if (columns <= 0 || columns == state.columns) {
        return;
    }
    const LineInfoW& line = *el_wline(editor);
    const Place kept = cursorPlace(line, state.columns);
    const Place wrapped = cursorPlace(line, columns);
    int rowsUp = kept.row;
    bool withPrompt = false;
    if (kept.row != wrapped.row) {
        const int column = askCursorColumn(state);
        // A terminal that keeps its rows may have moved the cursor into the
        // narrower screen.
        const bool keptRows = column == kept.column || column == std::min(kept.column, columns - 1);
        const bool wrappedAgain = column == wrapped.column;
        if (wrappedAgain && !keptRows) {
            rowsUp = wrapped.row;
        } else if (keptRows == wrappedAgain) {
            rowsUp = std::max(kept.row, wrapped.row) + 1;
            withPrompt = true;
        }
    }
    writeToTerminal(state, "\r");
    for (; rowsUp > 0; --rowsUp) {
        echoCapability(editor, "up");
    }
    echoCapability(editor, "cd");
    state.columns = columns;
    if (withPrompt) {
        writePromptLine(state);
    }
    el_set(editor, EL_REFRESH);
}

// Shows the prompt line again and under it the line being edited, from the
// start of the row that the cursor is on.
void showAgain(EditLine* editor, EditorState& state) {
    el_resize(editor);
    state.columns = editorColumns(editor);
    writePromptLine(state);
    el_set(editor, EL_REFRESH);
}

void takeSignals(EditLine* editor, EditorState& state) {
    bool resized = false;
    bool continued = false;
    signalfd_siginfo signal{};
    while (read(state.signals, &signal, sizeof signal) == sizeof signal) {
        resized = resized || signal.ssi_signo == SIGWINCH;
        continued = continued || signal.ssi_signo == SIGCONT;
    }
    if (continued) {
        // Whoever had the terminal while the program was stopped may have
        // changed its modes and written on it: the editor's modes are set
        // again and, since the shell has left the cursor on a line of its
        // own, the prompt line and the line are shown there.
        el_set(editor, EL_PREP_TERM, 0);
        el_set(editor, EL_PREP_TERM, 1);
        showAgain(editor, state);
    } else if (resized) {
        redrawResized(editor, state);
    }
}

// ^C: the line typed so far is dropped, shown with ^C after it, and a new
// one is read on the next row.
unsigned char abandonLine(EditLine* editor, int /*key*/) {
    stateOf(editor).abandoned = true;
    const LineInfoW* line = el_wline(editor);
    el_cursor(editor, static_cast<int>(line->lastchar - line->cursor));
    el_winsertstr(editor, L"^C");
    // The newline ends the line as Enter does, on the row after its last.
    el_wpush(editor, L"\n");
    return CC_REFRESH;
}

// ^Z: the program stops as the terminal's suspend character would stop it,
// with the terminal as the shell left it. Where job control cannot stop it
// (SIGTSTP ignored, or an orphaned process group) nothing happens. When it
// continues, the reader shows the line again.
unsigned char suspend(EditLine* editor, int /*key*/) {
    const EditorState& state = stateOf(editor);
    if (!state.maySuspend) {
        return CC_NORM;
    }
    flushTerminal(state);
    el_set(editor, EL_PREP_TERM, 0);
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction editing {};
    sigaction(SIGTSTP, &stop, &editing);
    // The whole process group, as the terminal would.
    kill(0, SIGTSTP);
    sigaction(SIGTSTP, &editing, nullptr);
    el_set(editor, EL_PREP_TERM, 1);
    return CC_NORM;
}

// ^L: a clear screen with the prompt line at its top and the line under it.
unsigned char clearScreen(EditLine* editor, int /*key*/) {
    echoCapability(editor, "cl");
    showAgain(editor, stateOf(editor));
    return CC_NORM;
}

// The editor's own keys, and keys in the sequences that the common terminals
// send (xterm and tmux, rxvt, the Linux console), in the editrc(5) notation.
constexpr std::array<std::array<const char*, 2>, 22> keyBindings{{
    // Tab is a character of the expression, not a request for completion.
    {"^I", "ed-insert"},
    // The whole line, where emacs mode kills from the cursor to its end.
    {"^U", "em-kill-line"},
    {"^C", "calc-abandon-line"},
    {"^Z", "calc-suspend"},
    {"^L", "calc-clear-screen"},
    // Ctrl-Left and Ctrl-Right, Alt-Left and Alt-Right: a word back, forward.
    {"\\e[1;5D", "ed-prev-word"},
    {"\\e[1;5C", "em-next-word"},
    {"\\e[1;3D", "ed-prev-word"},
    {"\\e[1;3C", "em-next-word"},
    {"\\eOd", "ed-prev-word"},
    {"\\eOc", "em-next-word"},
    {"\\e\\e[D", "ed-prev-word"},
    {"\\e\\e[C", "em-next-word"},
    // Home and End.
    {"\\e[H", "ed-move-to-beg"},
    {"\\e[F", "ed-move-to-end"},
    {"\\eOH", "ed-move-to-beg"},
    {"\\eOF", "ed-move-to-end"},
    {"\\e[1~", "ed-move-to-beg"},
    {"\\e[4~", "ed-move-to-end"},
    {"\\e[7~", "ed-move-to-beg"},
    {"\\e[8~", "ed-move-to-end"},
    // Delete.
    {"\\e[3~", "ed-delete-next-char"},
}};

// The editor reads no configuration file and keeps its history in memory
// only, for this run.
bool startEditor(EditorState& state) {
    chooseCharacterSet();
    state.lines = history_winit();
    state.editor = el_init("infix-calc", stdin, stdout, stderr);
    sigemptyset(&state.watched);
    sigaddset(&state.watched, SIGWINCH);
    sigaddset(&state.watched, SIGCONT);
    state.signals = signalfd(-1, &state.watched, SFD_NONBLOCK | SFD_CLOEXEC);
    if (state.lines == nullptr || state.editor == nullptr || state.signals < 0) {
        // Lines are read as they come, in the locale the program started in.
        (void)std::setlocale(LC_CTYPE, "C");
        return false;
    }
    struct sigaction suspending {};
    sigaction(SIGTSTP, nullptr, &suspending);
    state.maySuspend = suspending.sa_handler != SIG_IGN;

    HistEventW event{};
    history_w(state.lines, &event, H_SETSIZE, 1000);
    history_w(state.lines, &event, H_SETUNIQUE, 1);
    EditLine* const editor = state.editor;
    el_set(editor, EL_CLIENTDATA, &state);
    el_set(editor, EL_EDITOR, "emacs");
    el_set(editor, EL_PROMPT, emptyPrompt);
    el_wset(editor, EL_HIST, history_w, state.lines);
    el_set(editor, EL_GETCFN, readCharacter);
    el_set(editor, EL_SIGNAL, 1);
    // ^C and ^Z are keys of the editor while a line is edited, not signals.
    el_set(editor, EL_SETTY, "-d", "-isig", nullptr);
    // In wide characters: libedit keeps the names as given, where it would
    // copy narrow ones and never free the copies.
    el_wset(editor, EL_ADDFN, L"calc-abandon-line", L"Drop the line", abandonLine);
    el_wset(editor, EL_ADDFN, L"calc-suspend", L"Stop the program", suspend);
    el_wset(editor, EL_ADDFN, L"calc-clear-screen", L"Clear the screen", clearScreen);
    for (const auto& [key, command] : keyBindings) {
        el_set(editor, EL_BIND, key, command, nullptr);
    }
    return true;
}

// The bytes of `character` as they were typed; none for one that the locale
// cannot encode.
std::size_t encode(wchar_t character, std::array<char, MB_LEN_MAX>& bytes) {
    if (character >= escapedBytes && character <= escapedBytes + 0xFF) {
        bytes[0] = static_cast<char>(character - escapedBytes);
        return 1;
    }
    // Every character of the line was decoded from bytes in this locale, or
    // is libedit's change of case of one, which a single-byte character set
    // may lack (y with diaeresis has no capital in ISO-8859-1).
    std::mbstate_t shift{};
    const std::size_t length = std::wcrtomb(bytes.data(), character, &shift);
    return length == static_cast<std::size_t>(-1) ? 0 : length;
}

// Puts the line of `text`, up to its newline, into `buffer`, cut after
// maxLineLength bytes, and the part used into the history.
ReadResult takeLine(const EditorState& state, const wchar_t* text, LineBuffer& buffer) {
    const std::size_t capacity = buffer.size() - 1;
    std::array<wchar_t, maxLineLength + 1> used{};
    std::size_t usedLength = 0;
    std::size_t size = 0;
    bool cut = false;
    for (; *text != L'\0' && *text != L'\n'; ++text) {
        std::array<char, MB_LEN_MAX> bytes{};
        const std::size_t length = encode(*text, bytes);
        if (length == 0) {
            // Neither the line nor the history has a character without
            // bytes, however many of them the line holds.
            continue;
        }
        const std::size_t kept = std::min(length, capacity - size);
        std::memcpy(buffer.data() + size, bytes.data(), kept);
        size += kept;
        if (kept == length) {
            used[usedLength++] = *text;
            continue;
        }
        // Of a character cut through, the history keeps the bytes used.
        for (std::size_t byte = 0; byte < kept; ++byte) {
            used[usedLength++] = escaped(bytes[byte]);
        }
        cut = true;
        break;
    }
    buffer[size] = '\0';
    used[usedLength] = L'\0';
    if (usedLength > 0) {
        HistEventW event{};
        history_w(state.lines, &event, H_ENTER, used.data());
    }
    return cut ? ReadResult::longLine : ReadResult::line;
}

LineRead readEditedLine(EditorState& state, LineBuffer& buffer) {
    while (true) {
        state.abandoned = false;
        el_resize(state.editor);
        state.columns = editorColumns(state.editor);
        sigset_t unwatched;
        sigprocmask(SIG_BLOCK, &state.watched, &unwatched);
        int count = 0;
        const wchar_t* const text = el_wgets(state.editor, &count);
        // Why a read failed: libedit leaves errno as the failed read left it.
        const int error = errno;
        sigprocmask(SIG_SETMASK, &unwatched, nullptr);
        if (state.abandoned) {
            continue;
        }
        if (text != nullptr) {
            return {takeLine(state, text, buffer), 0};
        }
        if (count < 0) {
            return {ReadResult::readError, error};
        }
        // ^D on an empty line: the input ends, and what the shell prints
        // next starts on a row of its own.
        writeToTerminal(state, "\n");
        flushTerminal(state);
        return {ReadResult::endOfInput, 0};
    }
}

} // namespace

LineSource editorLines(std::string_view prompt) {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
        return {};
    }
    // Shared, since the line source that holds it is copied around.
    const std::shared_ptr<EditorState> state(new EditorState{}, endEditor);
    state->prompt = prompt;
    if (!startEditor(*state)) {
        return {};
    }
    return [state](LineBuffer& buffer) { return readEditedLine(*state, buffer); };
}

#else

LineSource editorLines(std::string_view /*prompt*/) {
    return {};
}

#endif
