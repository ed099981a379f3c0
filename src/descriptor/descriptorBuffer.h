#ifndef INFIX_CALC_DESCRIPTOR_DESCRIPTOR_BUFFER_H
#define INFIX_CALC_DESCRIPTOR_DESCRIPTOR_BUFFER_H

#include <array>
#include <streambuf>

// A stream buffer over a file descriptor: standard input, output or error.
//
// Output is kept until the stream is flushed and then handed to write(2) in
// one call, so that every flushed line is one write. Input is read with
// read(2) as the stream needs it. Both go on through everything a descriptor
// can answer short of an error: an interrupted call is made again, a short
// write is followed by the rest, and a descriptor left non-blocking by the
// parent is waited for with poll(2). A failed read looks like the end of the
// input to the stream; failed() tells the two apart, and error() says why.
// After a failure the buffer reads and writes nothing more.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor);
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;
    DescriptorBuffer(DescriptorBuffer&&) = delete;
    DescriptorBuffer& operator=(DescriptorBuffer&&) = delete;
    ~DescriptorBuffer() override;

    [[nodiscard]] bool failed() const;
    // The errno value of the call that failed: 0 before a failure, and after
    // a write that took nothing without an error.
    [[nodiscard]] int error() const;

protected:
    int_type underflow() override;
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Writes what the buffer holds and empties it.
    bool writeOut();
    // Writes the text from `next` to `end`, all of it unless the descriptor fails.
    bool writeAll(const char* next, const char* end);
    // Reads and writes no more, for the reason `error`. Cold and out of line:
    // kept out of the path that every line takes.
    [[gnu::cold, gnu::noinline]] void fail(int error);

    int descriptor_;
    bool failed_ = false;
    int error_ = 0;
    // Room for the longest line the dialogue prints; a longer one is written
    // in more than one piece.
    std::array<char, 1024> output_{};
    std::array<char, 65536> input_{};
};

#endif
