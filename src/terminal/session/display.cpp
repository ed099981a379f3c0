/*
 * Keeps a record of what is drawn of the line and turns editor states, resizes and redraws into
 * terminal output. A draw takes the text from the editor, passes it through the viewer where its
 * view can be shown, lets drawLine append the bytes and update drawing_, then writes them and
 * gives the signal pipe the new row count. What readEntry finds decides how later draws look, so
 * it belongs before them; startLine resets the record for a new line.
 */
#include "terminal/session/display.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/descriptorWrite.h"
#include "terminal/characters/characterBytes.h"

namespace {

// How many rows down (CR LF each) the row after the line is from the
// cursor.
int rowsToLeave(const Drawing& drawing) {
    // If the line ends on row 2 and the cursor is on row 0, the way down is 2 - 0 + 1 = 3 rows. An
    // end at the start of a row already stands on the row after the line, so that row is not
    // counted: with the cursor there too, the result is 0.
    int last = drawing.shown.end.row;
    if (endsAtARowStart(drawing)) {
        --last;
    }
    return std::max(last - drawing.cursor.row + 1, 0);
}

std::wstring shownBy(const Editor& editor, std::size_t& cursor) {
    std::wstring text;
    shownText(editor, text, cursor);
    return text;
}

// Whether the user asked for no colour: NO_COLOR set and not empty.
bool noColourAsked() {
    const char* const value = std::getenv("NO_COLOR");
    return value != nullptr && *value != '\0';
}

} // namespace

// The prompt is held as a view and the signal pipe by reference, so both must outlive the display.
Display::Display(std::string_view prompt, int output, SignalPipe& signals, LineViewer viewer)
    : signals_(signals), output_(output), prompt_(prompt), viewer_(std::move(viewer)) {}

// The capabilities come first because the other members set here are derived from them. The result
// can be ignored: without an entry, endAttributes is empty, which also turns the viewer off.
void Display::readEntry() {
    (void)readCapabilities(output_, can_, entryColumns_);
    answers_ = answersCursorQuestion(can_);
    shows_ = shownAttributes(can_, noColourAsked());
    viewing_ = viewer_ && !can_.endAttributes.empty();
    if (viewing_) {
        // A signal that ends the program ends what the line's last draw
        // left on and clears a note under the line.
        std::string clear;
        clearToEnd(can_, 0, 80, clear);
        signals_.keepLeaveEnds(can_.endAttributes, clear);
    }
}

// The viewer works in bytes and the drawing in characters; lastBytes_ links the two. For "aéb"
// with é in two bytes it holds 0, 2, 3, and a cursor before character 2 is handed over as byte 3.
void Display::viewText(std::wstring_view text, std::size_t cursor) {
    lineBytes_.clear();
    lastBytes_.clear();
    std::size_t cursorByte = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (index == cursor) {
            cursorByte = lineBytes_.size();
        }
        CharacterBytes bytes{};
        const std::size_t length = encodeCharacter(text[index], bytes);
        lineBytes_.append(bytes.data(), length);
        // A character of no bytes has no attribute of its own.
        lastBytes_.push_back(length == 0 ? std::string::npos : lineBytes_.size() - 1);
    }
    // A cursor after the last character is not met in the loop.
    if (cursor >= text.size()) {
        cursorByte = lineBytes_.size();
    }
    // given_ is reused from draw to draw, so whatever the viewer leaves unset would otherwise
    // carry over from the last one.
    given_.attributes.clear();
    given_.note.clear();
    given_.noteAttribute = Attribute{};
    viewer_(lineBytes_, cursorByte, shows_, given_);
    view_.attributes.clear();
    for (const std::size_t last : lastBytes_) {
        // False for npos and for a character beyond a list the viewer left short; both then get
        // the default attribute.
        const bool given = last < given_.attributes.size();
        view_.attributes.push_back(given ? given_.attributes[last] : Attribute{});
    }
    view_.note = given_.note;
    view_.noteAttribute = given_.noteAttribute;
}

// Callers run this before goToEnd or leaveLine, which go on from the cursor position that the
// redraw leaves in drawing_.
void Display::dropView(std::string& out) {
    // An empty line shows no attribute and no note.
    if (viewing_ && !lastText_.empty()) {
        drawLine(lastText_, lastCursor_, size_, can_, drawing_, out);
    }
}

int Display::output() const {
    return output_;
}

const TerminalCapabilities& Display::can() const {
    return can_;
}

bool Display::answers() const {
    return answers_;
}

void Display::noteNoAnswer() {
    answers_ = false;
}

bool Display::waited() const {
    return waited_;
}

void Display::noteWaited() {
    waited_ = true;
}

ScreenSize Display::sizeNow() const {
    winsize size{};
    ScreenSize screen;
    if (ioctl(output_, TIOCGWINSZ, &size) == 0) {
        screen = {size.ws_row, size.ws_col};
    }
    // A successful request can still report 0 columns, so that case falls back like a failed one,
    // and the width returned is above 0.
    if (screen.columns <= 0) {
        screen.columns = entryColumns_ > 0 ? entryColumns_ : 80;
    }
    return screen;
}

void Display::write(const std::string& text) const {
    (void)writeEvery(output_, text.data(), text.size());
}

// drawing_ must already describe the screen as it is after `out`, since the row count is taken
// from it.
void Display::writeDrawn(const std::string& out) {
    write(out);
    signals_.keepRowsToLeave(rowsToLeave(drawing_));
}

void Display::writeLeft(const std::string& out) {
    write(out);
    signals_.keepRowsToLeave(0);
}

void Display::startLine() {
    drawing_ = Drawing{};
    keepDrawn({}, 0);
    // Needed before promptShown_, whose row count is worked out from this width.
    size_ = sizeNow();
    // The dialogue has just written the prompt line at this width.
    promptShown_ = {promptWidth(), rowsOf(promptWidth(), size_.columns), size_.columns, {}};
    waited_ = false;
    signals_.keepRowsToLeave(rowsToLeave(drawing_));
}

void Display::startUnderPrompt() {
    write(std::string(prompt_) + "\r\n");
    startLine();
}

void Display::drawShown(const Editor& editor) {
    std::size_t cursor = 0;
    const std::wstring text = shownBy(editor, cursor);
    std::string out;
    if (viewing_ && !isSearching(editor)) {
        viewText(text, cursor);
        drawLine(text, cursor, view_, size_, can_, drawing_, out);
    } else {
        drawLine(text, cursor, size_, can_, drawing_, out);
    }
    writeDrawn(out);
    keepDrawn(text, cursor);
}

void Display::keepDrawn(std::wstring_view text, std::size_t cursor) {
    if (viewing_) {
        lastText_ = text;
        lastCursor_ = cursor;
    }
}

void Display::drawText(std::wstring_view text) {
    std::string out;
    drawLine(text, text.size(), size_, can_, drawing_, out);
    writeDrawn(out);
    keepDrawn(text, text.size());
}

void Display::goToLineEnd() {
    std::string out;
    dropView(out);
    goToEnd(can_, drawing_, out);
    writeDrawn(out);
}

void Display::finishLine(std::wstring_view text) {
    std::string out;
    drawLine(text, text.size(), size_, can_, drawing_, out);
    leaveLine(can_, drawing_, out);
    writeLeft(out);
    // With no text kept, a later dropView adds nothing, so the finished line is not drawn a second
    // time.
    keepDrawn({}, 0);
}

void Display::leaveAsDrawn() {
    std::string out;
    dropView(out);
    leaveLine(can_, drawing_, out);
    writeLeft(out);
    keepDrawn({}, 0);
}

// size_ must be up to date on entry, as the prompt's rows and the line under it are both laid out
// by it.
void Display::showPromptAndLine(std::string out, const Editor& editor) {
    out += prompt_;
    out += "\r\n";
    drawing_ = Drawing{};
    promptShown_.rows = rowsOf(promptWidth(), size_.columns);
    promptShown_.narrowest = size_.columns;
    writeDrawn(out);
    drawShown(editor);
}

void Display::clearAndShowAgain(const Editor& editor, bool withScrollback) {
    std::string out;
    if (!can_.clearScreen.empty()) {
        out = can_.clearScreen;
        if (withScrollback) {
            out += can_.clearScrollback;
        }
    } else {
        leaveLine(can_, drawing_, out);
    }
    size_ = sizeNow();
    showPromptAndLine(out, editor);
}

void Display::showAgainAfterStop(int column, bool writtenOn, const Editor& editor) {
    std::string out;
    // With the line's cursor drawn in column 5, an answer of 5 leaves the line first, 0 adds
    // nothing, and 12 begins a new row. An unknown column (-1) leaves the line if nothing was
    // written, and begins a row otherwise.
    if (column == drawing_.cursor.column || (column < 0 && !writtenOn)) {
        leaveLine(can_, drawing_, out);
    } else if (column != 0) {
        out = "\r\n";
    }
    size_ = sizeNow();
    showPromptAndLine(out, editor);
}

bool Display::wrapsLinesAgain() const {
    return wayShown_ == Reflow::wrapsAgain;
}

bool Display::keepsRows() const {
    return wayShown_ == Reflow::keepsRows;
}

int Display::columns() const {
    return size_.columns;
}

bool Display::cursorElsewhere(Place answer) const {
    // At the start of a row after a row that the line fills, the cursor may
    // still be in that row's pending wrap, where tmux answers the column one
    // past its end.
    const int column = drawing_.cursor.column;
    // At a width of 80, with the cursor drawn in column 0, an answer of 80 counts as the same
    // place.
    const bool pendingWrap = column == 0 && answer.column == size_.columns;
    return answer.column >= 0 && answer.column != column && !pendingWrap;
}

void Display::noteCutAt(int columns) {
    promptShown_.narrowest = std::min(promptShown_.narrowest, columns);
    cut_ = true;
}

bool Display::needsCursorPlace(ScreenSize now) const {
    if (!answers_) {
        return false;
    }
    if (now.columns == size_.columns && !cut_) {
        return now.rows != size_.rows &&
               heightNeedsCursorPlace(drawing_, now.rows, promptShown_, can_);
    }
    // Reached at a new width, or at the old one after a cut. The leading :: is required, since the
    // plain name would find this member instead of the function of the same name.
    return ::needsCursorPlace(drawing_, guessesAfterResize(drawing_, now.columns), now.columns,
                              promptShown_, can_);
}

int Display::promptWidth() const {
    return static_cast<int>(prompt_.size());
}

void Display::resizeTo(ScreenSize now, Place answer, const Editor& editor) {
    std::string out;
    bool withPrompt = false;
    // Read and cleared in one step, so one noteCutAt forces one redraw and later changes of height
    // alone leave the line as drawn again.
    const bool cut = std::exchange(cut_, false);
    // size_ still holds the size the line was drawn at, which this comparison depends on.
    if (now.columns == size_.columns && !cut) {
        // The height alone: the line stays as it is drawn, unless the
        // prompt line went off the top.
        withPrompt = resizeHeight(drawing_, now.columns, answer, can_, promptShown_, out);
        if (!withPrompt) {
            size_ = now;
            return;
        }
    } else {
        const ResizeGuesses guesses = guessesAfterResize(drawing_, now.columns);
        withPrompt =
            resizeDrawing(drawing_, guesses, now.columns, answer, can_, reflow_, promptShown_, out);
        if (reflow_ != Reflow::unknown) {
            wayShown_ = reflow_;
        }
    }
    // The terminal has laid out again what was under the line: a note there
    // is cleared and written anew.
    drawing_.note.clear();
    // Set before either redraw below, because both lay the line out at size_.
    size_ = now;
    if (withPrompt) {
        showPromptAndLine(out, editor);
        return;
    }
    writeDrawn(out);
    drawShown(editor);
}
