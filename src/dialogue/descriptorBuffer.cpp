/*
 * Serves a stream in both directions over one descriptor. underflow fills the get area from
 * read(2); overflow, sync and the destructor empty the put area through writeOut. Both directions
 * share failed_, so an error in one also stops the other, and nothing here clears it.
 */
#include "dialogue/descriptorBuffer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace {

// Whether a call that failed with `error` may be made again, after waiting
// for the descriptor to be ready for `events` where it is non-blocking.
bool mayRetry(int descriptor, int error, short events) {
    if (error == EINTR) {
        return true;
    }
    if (error != EAGAIN && error != EWOULDBLOCK) {
        return false;
    }
    pollfd ready{descriptor, events, 0};
    // Waits without a time limit. An error or hang-up on the descriptor ends the wait too, and the
    // repeated call then meets it.
    while (::poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace

DescriptorBuffer::DescriptorBuffer(int descriptor) : descriptor_(descriptor) {
    setp(output_.data(), output_.data() + output_.size());
}

DescriptorBuffer::~DescriptorBuffer() {
    // The result is dropped here: a caller that must know flushes first and asks failed().
    writeOut();
}

int DescriptorBuffer::descriptor() const {
    return descriptor_;
}

bool DescriptorBuffer::failed() const {
    return failed_;
}

DescriptorBuffer::int_type DescriptorBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    while (!failed_) {
        const ssize_t count = ::read(descriptor_, input_.data(), input_.size());
        if (count > 0) {
            setg(input_.data(), input_.data(), input_.data() + count);
            return traits_type::to_int_type(*gptr());
        }
        if (count == 0) {
            break;
        }
        failed_ = !mayRetry(descriptor_, errno, POLLIN);
    }
    return traits_type::eof();
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    if (!writeOut()) {
        return traits_type::eof();
    }
    // Called with eof there is nothing to store, and not_eof below still returns a value that
    // means success.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int DescriptorBuffer::sync() {
    return writeOut() ? 0 : -1;
}

// Writes what the buffer holds and empties it.
bool DescriptorBuffer::writeOut() {
    const char* next = pbase();
    const char* const end = pptr();
    while (!failed_ && next < end) {
        const ssize_t count = ::write(descriptor_, next, static_cast<std::size_t>(end - next));
        if (count > 0) {
            // After a short write the rest follows: if 4 of 10 bytes went, the next call offers 6.
            next += count;
        } else {
            // A count of 0 sets no errno, so it is tested first and ends the loop.
            failed_ = count == 0 || !mayRetry(descriptor_, errno, POLLOUT);
        }
    }
    // Done after a failure too, which drops the bytes not yet written.
    setp(output_.data(), output_.data() + output_.size());
    return !failed_;
}
