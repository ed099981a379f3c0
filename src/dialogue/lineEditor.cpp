#include "dialogue/lineEditor.h"

#ifdef INFIX_CALC_HAVE_LIBEDIT

#include <histedit.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string_view>

namespace {

// A byte that is no character of the locale goes through the editor as the
// code point escapedBytes + byte (libedit shows it as \U+DCxx), so that it
// comes out again as the same byte: every byte typed is a byte of the line.
constexpr wchar_t escapedBytes = 0xDC00;

wchar_t escaped(char byte) {
    return escapedBytes + static_cast<unsigned char>(byte);
}

// What the editor's character reader works with; libedit hands it over as
// its client data.
struct EditorState {
    EditLine* editor = nullptr;
    HistoryW* lines = nullptr;
    FILE* terminal = stdout;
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

// Takes the next character from the bytes read ahead, if they hold a whole
// one.
bool takeCharacter(EditorState& state, wchar_t& character) {
    const char* const bytes = state.pending.data() + state.pendingStart;
    const std::size_t size = state.pendingEnd - state.pendingStart;
    if (size == 0) {
        return false;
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

// The editor's character reader. Unlike libedit's own it goes on after an
// interrupted read and keeps bytes that are no character of the locale.
int readCharacter(EditLine* editor, wchar_t* character) {
    EditorState& state = stateOf(editor);
    while (!takeCharacter(state, *character)) {
        pollfd ready{STDIN_FILENO, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0) {
            if (errno != EINTR) {
                return -1;
            }
            // The editor's handler of a signal, SIGTSTP where it cannot stop
            // the program, may have left the terminal in its ordinary mode.
            el_set(editor, EL_PREP_TERM, 1);
            continue;
        }
        if (ready.revents != 0 && !readAhead(state)) {
            return -1;
        }
    }
    return 1;
}

// The editor reads no configuration file and keeps its history in memory
// only, for this run.
bool startEditor(EditorState& state) {
    chooseCharacterSet();
    state.lines = history_winit();
    state.editor = el_init("infix-calc", stdin, stdout, stderr);
    if (state.lines == nullptr || state.editor == nullptr) {
        // Lines are read as they come, in the locale the program started in.
        (void)std::setlocale(LC_CTYPE, "C");
        return false;
    }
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
    // Tab is a character of the expression, not a request for completion.
    el_set(editor, EL_BIND, "^I", "ed-insert", nullptr);
    return true;
}

// The bytes of `character` as they were typed.
std::size_t encode(wchar_t character, std::array<char, MB_LEN_MAX>& bytes) {
    if (character >= escapedBytes && character <= escapedBytes + 0xFF) {
        bytes[0] = static_cast<char>(character - escapedBytes);
        return 1;
    }
    // Every character of the line was decoded from bytes in this locale, or
    // is libedit's change of case of one: wcrtomb takes each of them.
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

ReadResult readEditedLine(const EditorState& state, LineBuffer& buffer) {
    int count = 0;
    const wchar_t* const text = el_wgets(state.editor, &count);
    if (text != nullptr) {
        return takeLine(state, text, buffer);
    }
    if (count < 0) {
        return ReadResult::readError;
    }
    // ^D on an empty line: the input ends, and what the shell prints next
    // starts on a row of its own.
    writeToTerminal(state, "\n");
    flushTerminal(state);
    return ReadResult::endOfInput;
}

} // namespace

LineSource editorLines() {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
        return {};
    }
    // Shared, since the line source that holds it is copied around.
    const std::shared_ptr<EditorState> state(new EditorState{}, endEditor);
    if (!startEditor(*state)) {
        return {};
    }
    return [state](LineBuffer& buffer) { return readEditedLine(*state, buffer); };
}

#else

LineSource editorLines() {
    return {};
}

#endif
