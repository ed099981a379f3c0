#ifndef INFIX_CALC_TERMINAL_SESSION_DISPLAY_H
#define INFIX_CALC_TERMINAL_SESSION_DISPLAY_H

#include <string>
#include <string_view>
#include <vector>

#include "terminal/core/editor.h"
#include "terminal/screen/lineDrawing.h"
#include "terminal/screen/resizeRedraw.h"
#include "terminal/screen/terminalCapabilities.h"
#include "terminal/session/lineViewer.h"
#include "terminal/session/signalPipe.h"

// The screen as the editor holds it: the terminal written to and what its
// entry in the terminal database says it can do, the prompt line, the
// screen's size, what is drawn of the line being edited, how the terminal
// changes width and whether it answers where its cursor is. Whenever it
// writes, it keeps for the signal pipe how many rows the cursor goes down
// to the row after the line, for a signal that ends the program at once.
class Display {
public:
    Display(std::string_view prompt, int output, SignalPipe& signals, LineViewer viewer = {});

    // Reads what the terminal's entry says it can do. Without an entry, or
    // without a way up and a way to clear, the line goes on one row: what
    // is left then is a terminal that can do neither. The viewer's view is
    // shown only where the entry can end an attribute (`sgr0`), in colour
    // only where NO_COLOR is unset or empty.
    void readEntry();

    [[nodiscard]] int output() const;
    [[nodiscard]] const TerminalCapabilities& can() const;
    // Whether the terminal answers where its cursor is: taken to be so
    // where its entry's cursor question (u7) is the one the editor asks,
    // until it once fails to (noteNoAnswer).
    [[nodiscard]] bool answers() const;
    void noteNoAnswer();
    // The line being read has been drawn and waited on (noteWaited).
    [[nodiscard]] bool waited() const;
    void noteWaited();

    // The terminal's size as it is now: its width from the terminal
    // (TIOCGWINSZ), else from its entry, else 80 columns.
    [[nodiscard]] ScreenSize sizeNow() const;

    // Writes `text` now, which changes nothing drawn (a question to the
    // terminal). A terminal that cannot be written is left to show up as
    // one that cannot be read.
    void write(const std::string& text) const;

    // A line about to be read: nothing of it is drawn yet, and the cursor is
    // at the start of the row it goes on.
    void startLine();
    // The prompt line again on the row the cursor is at, and a line about to
    // be read under it.
    void startUnderPrompt();
    // Draws what `editor` shows as it stands: the line being edited, as the
    // viewer shows it, or the row of a search, plain.
    void drawShown(const Editor& editor);
    // Draws `text` with the cursor after it.
    void drawText(std::wstring_view text);
    // Puts the cursor after the end of the line drawn, plain and without a
    // note, where what another program writes goes after the line.
    void goToLineEnd();
    // Draws `text` as the line's last state, and leaves it: the cursor at the
    // start of the row after it.
    void finishLine(std::wstring_view text);
    // Leaves the line as it is drawn, plain and without a note, the cursor
    // at the start of the row after it.
    void leaveAsDrawn();

    // Ctrl-L: the prompt line at the top of a cleared screen and what
    // `editor` shows under it, where the terminal can clear its screen; else
    // on the row after the line. Alt-Ctrl-L (`withScrollback`) clears the
    // rows scrolled off the top too, where the entry says how (E3), after
    // the screen as readline does.
    void clearAndShowAgain(const Editor& editor, bool withScrollback);

    // After a continue, with the terminal's cursor in `column` (-1 where
    // unknown) and `writtenOn` where another program may have written on the
    // terminal: where the cursor is still where the editor left it, or
    // nothing was written, the line is left as it is drawn; at the start of
    // a row, the shell has left it there; elsewhere a row is begun. Then the
    // prompt line and what `editor` shows, at the size the screen is now.
    void showAgainAfterStop(int column, bool writtenOn, const Editor& editor);

    // Whether the terminal's answers have shown that it lays out its lines
    // again when its width changes, or that it keeps its rows.
    [[nodiscard]] bool wrapsLinesAgain() const;
    [[nodiscard]] bool keepsRows() const;
    // The width the line is drawn at.
    [[nodiscard]] int columns() const;

    // Whether the terminal's answer (row and column -1 where none came)
    // does not put its cursor in the column where the line drawn left it,
    // or in the pending wrap before it.
    [[nodiscard]] bool cursorElsewhere(Place answer) const;

    // A run of changes of size went through `columns`, narrower than both
    // the width drawn at and the one the terminal has now, where a terminal
    // that keeps its rows cut them: the prompt line is taken to be cut
    // there, and the next resizeTo draws the line again even at the width
    // it was drawn at.
    void noteCutAt(int columns);

    // Whether a change of the terminal's width to `now` needs the terminal's
    // cursor position to tell how the terminal changed width and where the
    // prompt line went (the screen room's needsCursorPlace), where it
    // answers.
    [[nodiscard]] bool needsCursorPlace(ScreenSize now) const;
    // Takes the screen to its size `now`: at the same width the line stays
    // as drawn; at a new one it is drawn again (the screen room's
    // resizeDrawing), given the cursor's place where needsCursorPlace
    // asked for it (`answer`; row and column -1 otherwise).
    void resizeTo(ScreenSize now, Place answer, const Editor& editor);

private:
    // Writes `out`, what changed the drawing, and keeps the rows from the
    // cursor to the row after the line drawn.
    void writeDrawn(const std::string& out);
    // Writes `out`, which left the line: no row is left to go down.
    void writeLeft(const std::string& out);
    // Writes `out`, then the prompt line on the row it leaves the cursor at,
    // and under it what `editor` shows, drawn afresh.
    void showPromptAndLine(std::string out, const Editor& editor);
    // The cells of the prompt line, one for each of its bytes.
    [[nodiscard]] int promptWidth() const;
    // The viewer's view of `text` with the cursor before character `cursor`,
    // into view_.
    void viewText(std::wstring_view text, std::size_t cursor);
    // Draws the line last drawn again, plain and without a note, into `out`.
    void dropView(std::string& out);
    // Keeps `text` as the line last drawn, with the cursor before its
    // character `cursor`.
    void keepDrawn(std::wstring_view text, std::size_t cursor);

    SignalPipe& signals_;
    int output_;
    TerminalCapabilities can_;
    // The width the terminal's entry gives, for a terminal that does not say
    // its size; 0 where the entry gives none.
    int entryColumns_ = 0;
    // The line the dialogue prints before each read, shown again when the
    // screen is drawn anew.
    std::string_view prompt_;
    ScreenSize size_;
    Drawing drawing_;
    // How the terminal changes width, once its answer has told; and the way
    // the last answer that told one showed, which a later answer that fits
    // neither way does not undo.
    Reflow reflow_ = Reflow::unknown;
    Reflow wayShown_ = Reflow::unknown;
    // The rows may have been cut since the line was drawn (noteCutAt).
    bool cut_ = false;
    // The prompt line as the terminal shows it now.
    PromptShown promptShown_;
    bool answers_ = true;
    bool waited_ = false;
    // The caller's view, where the terminal can show it, and the room it is
    // made in: the line's bytes, each character's last byte, what the
    // caller gave and what is drawn. The line last drawn, and its cursor,
    // for dropping the view.
    LineViewer viewer_;
    bool viewing_ = false;
    ShownAttributes shows_;
    std::string lineBytes_;
    std::vector<std::size_t> lastBytes_;
    EditedLineView given_;
    ShownView view_;
    std::wstring lastText_;
    std::size_t lastCursor_ = 0;
};

#endif
