#include "dialogue/lineEditor.h"

#ifdef INFIX_CALC_HAVE_LIBEDIT

#include <histedit.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The dialogue prints its own prompt; the editor adds none.
const char* emptyPrompt(EditLine* /*editor*/) {
    return "";
}

// Shared, since the line source that holds them is copied around.
using Editor = std::shared_ptr<EditLine>;
using Lines = std::shared_ptr<History>;

// The editor reads no configuration file and keeps its history in memory
// only, for this run.
bool startEditor(Editor& editor, Lines& lines) {
    lines.reset(history_init(), history_end);
    editor.reset(el_init("infix-calc", stdin, stdout, stderr), el_end);
    if (!lines || !editor) {
        return false;
    }
    HistEvent event{};
    history(lines.get(), &event, H_SETSIZE, 1000);
    history(lines.get(), &event, H_SETUNIQUE, 1);
    el_set(editor.get(), EL_EDITOR, "emacs");
    el_set(editor.get(), EL_PROMPT, emptyPrompt);
    el_set(editor.get(), EL_HIST, history, lines.get());
    el_set(editor.get(), EL_SIGNAL, 1);
    // Tab is a character of the expression, not a request for completion.
    el_set(editor.get(), EL_BIND, "^I", "ed-insert", nullptr);
    return true;
}

ReadResult readEditedLine(EditLine* editor, History* lines, LineBuffer& buffer) {
    int count = 0;
    const char* text = el_gets(editor, &count);
    if (text == nullptr || count <= 0) {
        return ReadResult::endOfInput;
    }
    std::string_view line(text, static_cast<std::size_t>(count));
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    if (!line.empty()) {
        HistEvent event{};
        history(lines, &event, H_ENTER, std::string(line).c_str());
    }
    const std::size_t room = buffer.size() - 1;
    const bool longLine = line.size() > room;
    line = line.substr(0, room);
    std::memcpy(buffer.data(), line.data(), line.size());
    buffer[line.size()] = '\0';
    return longLine ? ReadResult::longLine : ReadResult::line;
}

} // namespace

LineSource editorLines() {
    Editor editor;
    Lines lines;
    if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1 && startEditor(editor, lines)) {
        return [editor, lines](LineBuffer& buffer) {
            return readEditedLine(editor.get(), lines.get(), buffer);
        };
    }
    return {};
}

#else

LineSource editorLines() {
    return {};
}

#endif
