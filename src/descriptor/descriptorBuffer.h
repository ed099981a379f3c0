#ifndef INFIX_CALC_DESCRIPTOR_DESCRIPTOR_BUFFER_H
#define INFIX_CALC_DESCRIPTOR_DESCRIPTOR_BUFFER_H

#include <streambuf>

// What a stream buffer over a file descriptor (standard input, output or
// error) keeps whichever way it goes: the descriptor, and whether and why a
// call on it failed. Each direction is a buffer of its own (InputBuffer,
// OutputBuffer), holding the one array it uses. After a failure the buffer
// reads and writes nothing more.
class DescriptorBuffer : public std::streambuf {
public:
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;
    DescriptorBuffer(DescriptorBuffer&&) = delete;
    DescriptorBuffer& operator=(DescriptorBuffer&&) = delete;
    ~DescriptorBuffer() override = default;

    [[nodiscard]] bool failed() const {
        return failed_;
    }
    // The errno value of the call that failed: 0 before a failure, and after
    // a write that took nothing without an error.
    [[nodiscard]] int error() const {
        return error_;
    }

protected:
    explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}

    [[nodiscard]] int descriptor() const {
        return descriptor_;
    }
    // Reads and writes no more, for the reason `error`. Cold and out of line:
    // kept out of the path that every line takes.
    [[gnu::cold, gnu::noinline]] void fail(int error);

private:
    int descriptor_;
    bool failed_ = false;
    int error_ = 0;
};

#endif
