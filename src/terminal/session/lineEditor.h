#ifndef INFIX_CALC_TERMINAL_SESSION_LINE_EDITOR_H
#define INFIX_CALC_TERMINAL_SESSION_LINE_EDITOR_H

#include <memory>
#include <string_view>

#include "lines/lineSource.h"
#include "terminal/session/lineViewer.h"

struct EditorSession;

// Ends an editor's session: what it holds released in its order.
struct EndSession {
    void operator()(EditorSession* session) const noexcept;
};

// The lines typed at the terminal, through the line editor: the keys of GNU
// readline's emacs mode, a search of the lines typed before (Ctrl-R) and
// their history on the arrow keys. A source of lines (std::ref of it is a LineSource) that
// owns the editor and the terminal for as long as it lives: from its start
// to its end the terminal stays in the editor's mode, so that what is typed
// while a turn prints is read by the editor and shown where it belongs, and
// the modes found are put back at its end, before the program stops, and
// on a signal that ends the program.
//
// A line is the bytes typed, the same that a pipe would bring: the editor
// sets LC_CTYPE from the environment (C.UTF-8 in place of the "C" and POSIX
// locales) to decode them, and keeps a byte that is no character of it. Of
// a line longer than maxLineLength bytes the first maxLineLength are used,
// and the line is said to be long; the history keeps what was used.
//
// Ctrl-C drops the line being typed and reads another; Ctrl-Z stops the
// program where job control can, and the prompt line and the line are shown
// again when it continues; Ctrl-\ ends it as SIGQUIT does; Ctrl-L clears the
// screen and shows them again; a change of the terminal's width draws the
// line again. Ctrl-D on an empty line is the end of the input, and leaves
// the terminal on a row of its own. A terminal that cannot be read, or
// hangs up, is a read error.
class LineEditor {
public:
    // The editor, when standard input and standard output are both
    // terminals and it can be set up; otherwise one that reads nothing
    // (false), and the lines are to be read as they come. `prompt` is the
    // line printed before each read, which the editor shows again when it
    // draws the screen anew. `viewer`, where there is one, gives how the
    // line is shown while it is edited (but for the row of a search), at a
    // terminal whose entry has a way back to its own attributes (`sgr0`).
    explicit LineEditor(std::string_view prompt, LineViewer viewer = {});
    ~LineEditor();
    LineEditor(LineEditor&& other) noexcept;
    LineEditor& operator=(LineEditor&& other) noexcept;
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    explicit operator bool() const;

    // Reads one line into `buffer`.
    LineRead operator()(LineBuffer& buffer);

private:
    std::unique_ptr<EditorSession, EndSession> session_;
};

#endif
