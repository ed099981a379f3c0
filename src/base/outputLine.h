#ifndef INFIX_CALC_BASE_OUTPUT_LINE_H
#define INFIX_CALC_BASE_OUTPUT_LINE_H

#include <array>
#include <cstddef>
#include <cstring>
#include <ios>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <type_traits>

// Writes one output line: the pieces (string literals, and anything else
// that converts to std::string_view) one after another, then a newline, then a flush, so that
// a program at the other end of a pipe sees each line as soon as it is
// printed. With no pieces the line is empty. A failed write sets badbit on
// `out`; once `out` has failed, nothing more is written.
//
// A line that fits is put together on the stack, where the string literals
// among its pieces are copied without a call, and reaches the stream buffer
// in one piece; a longer one goes piece by piece.
template <typename... Pieces> void writeLine(std::ostream& out, const Pieces&... pieces) {
    std::streambuf* const sink = out.rdbuf();
    if (sink == nullptr || !out.good()) {
        out.setstate(std::ios::badbit);
        return;
    }
    // A string literal's length is known from its type, without counting.
    [[maybe_unused]] const auto view = [](const auto& piece) {
        using Piece = std::remove_reference_t<decltype(piece)>;
        if constexpr (std::is_array_v<Piece>) {
            return std::string_view(piece, sizeof piece - 1);
        } else {
            return std::string_view(piece);
        }
    };
    constexpr std::size_t capacity = 256;
    const std::size_t length = (view(pieces).size() + ... + 1);
    bool written = true;
    if (length <= capacity) {
        std::array<char, capacity> line;
        // The place to copy to goes from piece to piece by value, so that the
        // compiler sees how much of the line is left there: built with
        // _FORTIFY_SOURCE, a copy that would overrun the line is caught.
        [[maybe_unused]] const auto append = [](char* at, std::string_view piece) {
            std::memcpy(at, piece.data(), piece.size());
            return at + piece.size();
        };
        char* cursor = line.data();
        ((cursor = append(cursor, view(pieces))), ...);
        *cursor = '\n';
        const auto size = static_cast<std::streamsize>(length);
        written = sink->sputn(line.data(), size) == size;
    } else {
        [[maybe_unused]] const auto put = [sink](std::string_view piece) {
            const auto size = static_cast<std::streamsize>(piece.size());
            return sink->sputn(piece.data(), size) == size;
        };
        written = (put(view(pieces)) && ...) && sink->sputc('\n') == '\n';
    }
    if (!written || sink->pubsync() == -1) {
        out.setstate(std::ios::badbit);
    }
}

#endif
