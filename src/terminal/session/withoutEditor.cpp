// The source of lines where the program is built without the terminal
// library, and so without the line editor: it reads nothing, and the lines
// are read as they come.

#include "terminal/session/lineEditor.h"

// No session is ever begun here.
void EndSession::operator()(EditorSession* /*session*/) const noexcept {}

LineEditor::LineEditor(std::string_view /*prompt*/, LineViewer /*viewer*/) {}

LineRead LineEditor::operator()(LineBuffer& /*buffer*/) {
    return {ReadResult::endOfInput, 0};
}

LineEditor::~LineEditor() = default;
LineEditor::LineEditor(LineEditor&& other) noexcept = default;
LineEditor& LineEditor::operator=(LineEditor&& other) noexcept = default;

LineEditor::operator bool() const {
    return false;
}
