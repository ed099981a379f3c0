#ifndef INFIX_CALC_TERMINAL_EDITOR_SESSION_H
#define INFIX_CALC_TERMINAL_EDITOR_SESSION_H

#include <histedit.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "lines/lineSource.h"
#include "terminal/lineDrawing.h"
#include "terminal/resizeRedraw.h"
#include "terminal/signalPipe.h"
#include "terminal/terminalModes.h"
#include "terminal/typeAhead.h"

struct EndEditor {
    void operator()(EditLine* editor) const {
        // Without its own putting back of the terminal's modes, which would
        // throw away what was typed and not yet read: the terminal's modes
        // are put back apart, and what is typed after the end goes to
        // whoever reads the terminal next.
        el_set(editor, EL_EDITMODE, 0);
        el_end(editor);
    }
};

struct EndHistory {
    void operator()(HistoryW* history) const {
        history_wend(history);
    }
};

struct CloseFile {
    void operator()(std::FILE* file) const {
        (void)std::fclose(file);
    }
};

// Everything the line editor holds while it has the terminal; libedit
// hands it to the editor's own key functions and character reader as its
// client data. Released in the reverse order: libedit first, the modes
// found last but for the signals, so that no signal finds the terminal in
// the editor's mode with nobody left to put it back.
struct EditorSession {
    explicit EditorSession(std::string_view shownPrompt) : prompt(shownPrompt) {}

    std::string_view prompt;
    SignalPipe signals;
    TerminalModes modes{0};
    // Where libedit's own drawing and messages go: the editor draws the
    // line itself, and a library's text has no place on the screen.
    std::unique_ptr<std::FILE, CloseFile> discarded;
    std::unique_ptr<HistoryW, EndHistory> history;
    std::unique_ptr<EditLine, EndEditor> editor;

    TerminalCapabilities can;
    ScreenSize screen;
    Drawing drawing;
    Reflow reflow = Reflow::unknown;
    TypeAhead ahead;
    // Whether Ctrl-Z may stop the program: not if SIGTSTP came ignored.
    bool maySuspend = false;
    // Whether the terminal answers where its cursor is: taken to be so
    // until it once fails to.
    bool answers = true;
    // Set by Ctrl-C: the line being read is dropped.
    bool abandoned = false;
    // The editor has waited for keys of the line being read.
    bool waited = false;
    // The editor stopped the program, and it has been continued since.
    bool stoppedHere = false;
    // Why the terminal could not be read.
    int readError = 0;
};

EditorSession& sessionOf(EditLine* editor);

// Reads what the terminal has to give into the bytes typed ahead. False,
// with errno set, when it cannot be read.
bool readTyped(TypeAhead& ahead);

// Writes `text` to the terminal now. A terminal that cannot be written is
// left to show up as one that cannot be read.
void writeToTerminal(const std::string& text);

// The terminal's size, as it is now.
ScreenSize screenSize(EditLine* editor);

// Draws the line being edited as it stands.
void drawEdited(EditorSession& session);

// Draws `line` as entered, and leaves it: the cursor at the start of the
// row after it.
void leaveEdited(EditorSession& session, std::wstring_view line);

// Shows the prompt line and under it the line being edited again, after a
// clear screen where the terminal can clear it, else on the row after the
// line.
void clearAndShowAgain(EditorSession& session);

// Sees to the signals that came: a change of width, a stop, a continue, an
// end.
void takeSignals(EditorSession& session);

// The program stops as the terminal's suspend character would stop it
// (`toGroup`) or as SIGTSTP stops it, with the terminal in the modes found;
// where job control cannot stop it nothing happens.
void stopProgram(EditorSession& session, bool toGroup);

// The program ends by `number`, the terminal left as it was found and the
// cursor on the row after the line.
[[noreturn]] void endProgram(EditorSession& session, int number);

// Whether the editor shows a search of the history, not the line.
bool isSearching(const LineInfoW& line);

// Keeps the line being edited to what the line used can be.
void tidyLine(EditLine* editor);

// Puts the line `text` into `buffer`, cut after maxLineLength bytes, and
// what was used of it into the history.
ReadResult takeLine(const EditorSession& session, std::wstring_view text, LineBuffer& buffer);

// The editor's own key functions, for libedit's EL_ADDFN.
unsigned char abandonLine(EditLine* editor, int key);
unsigned char suspend(EditLine* editor, int key);
unsigned char quit(EditLine* editor, int key);
unsigned char clearScreen(EditLine* editor, int key);
unsigned char quotedInsert(EditLine* editor, int key);

#endif
