#ifndef INFIX_CALC_DESCRIPTOR_OUTPUT_BUFFER_H
#define INFIX_CALC_DESCRIPTOR_OUTPUT_BUFFER_H

#include <array>

#include "descriptor/descriptorBuffer.h"

// A stream buffer that writes to a file descriptor. Output is kept until the
// stream is flushed and then handed to write(2) in one call, so that every
// flushed line is one write. It goes on through everything a descriptor can
// answer short of an error: an interrupted call is made again, a short write
// is followed by the rest, and a descriptor left non-blocking by the parent
// is waited for with select(2). What is left at its end is written then.
class OutputBuffer final : public DescriptorBuffer {
public:
    explicit OutputBuffer(int descriptor);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    OutputBuffer(OutputBuffer&&) = delete;
    OutputBuffer& operator=(OutputBuffer&&) = delete;
    ~OutputBuffer() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Writes what the buffer holds and empties it.
    bool writeOut();
    // Writes the text from `next` to `end`, all of it unless the descriptor fails.
    bool writeAll(const char* next, const char* end);

    // Room for the longest line the dialogue prints; a longer one is written
    // in more than one piece.
    std::array<char, 1024> output_{};
};

#endif
