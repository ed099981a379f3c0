#include "base/outputLine.h"

#include <streambuf>

void writeLine(std::ostream& out, std::initializer_list<std::string_view> pieces) {
    // The line goes to the stream buffer in pieces and leaves it with the
    // flush: a buffer that holds it whole hands it on in one write.
    std::streambuf* const sink = out.rdbuf();
    if (sink == nullptr || !out.good()) {
        out.setstate(std::ios::badbit);
        return;
    }
    bool written = true;
    for (const std::string_view piece : pieces) {
        const auto size = static_cast<std::streamsize>(piece.size());
        written = written && sink->sputn(piece.data(), size) == size;
    }
    written = written && sink->sputc('\n') == '\n';
    if (!written || sink->pubsync() == -1) {
        out.setstate(std::ios::badbit);
    }
}
