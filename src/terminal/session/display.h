#ifndef INFIX_CALC_TERMINAL_SESSION_DISPLAY_H
#define INFIX_CALC_TERMINAL_SESSION_DISPLAY_H

#include <string>
#include <string_view>

#include "terminal/session/editorSession.h"

// Writes `text` to the terminal now. A terminal that cannot be written is
// left to show up as one that cannot be read.
void writeToTerminal(const EditorSession& session, const std::string& text);

// The terminal's size as it is now: its width from the terminal (TIOCGWINSZ),
// else from its entry, else 80 columns.
ScreenSize screenSize(const Terminal& terminal);

// A line about to be read: nothing of it is drawn yet, and the cursor is
// at the start of the row it goes on.
void startDrawing(EditorSession& session);

// Draws what the editor shows as it stands: the line being edited, or the
// row of a search.
void drawShown(EditorSession& session);

// Puts the cursor after the end of the line drawn, where what another
// program writes goes after the line.
void goToLineEnd(EditorSession& session);

// Draws `text` as the line's last state, and leaves it: the cursor at the
// start of the row after it.
void leaveWith(EditorSession& session, std::wstring_view text);

// Writes `out`, then the prompt line on the row it leaves the cursor at, and
// under it what the editor shows, drawn afresh.
void showPromptAndLine(EditorSession& session, std::string out);

// Ctrl-L: the prompt line at the top of a cleared screen and the line under
// it, where the terminal can clear its screen; else on the row after the
// line.
void clearAndShowAgain(EditorSession& session);

#endif
