#ifndef INFIX_CALC_DESCRIPTOR_INPUT_BUFFER_H
#define INFIX_CALC_DESCRIPTOR_INPUT_BUFFER_H

#include <array>

#include "descriptor/descriptorBuffer.h"

// A stream buffer that reads a file descriptor with read(2) as the stream
// needs it, through everything a descriptor can answer short of an error: an
// interrupted call is made again, and a descriptor left non-blocking by the
// parent is waited for with select(2). A failed read looks like the end of the
// input to the stream; failed() tells the two apart, and error() says why.
class InputBuffer final : public DescriptorBuffer {
public:
    explicit InputBuffer(int descriptor) : DescriptorBuffer(descriptor) {}

protected:
    int_type underflow() override;

private:
    // As much as one read(2) takes from a full pipe.
    std::array<char, 65536> input_{};
};

#endif
