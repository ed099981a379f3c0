/*
 * Refills the stream's read area from the descriptor, one read(2) at a time, once the bytes of the
 * last read are used up.
 */
#include "descriptor/inputBuffer.h"

#include <unistd.h>

#include <cerrno>

#include "base/descriptorWrite.h"

InputBuffer::int_type InputBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    while (!failed()) {
        const ssize_t count = ::read(descriptor(), input_.data(), input_.size());
        if (count > 0) {
            setg(input_.data(), input_.data(), input_.data() + count);
            return traits_type::to_int_type(*gptr());
        }
        // A count of zero ends the input without fail(), so failed() stays false.
        if (count == 0) {
            break;
        }
        if (!mayRetry(descriptor(), errno, Readiness::toRead)) {
            fail(errno);
        }
    }
    return traits_type::eof();
}
