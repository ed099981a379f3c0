/*
 * Writes a whole buffer by looping over write(2); each failure goes to mayRetry, which either
 * waits in select until another try makes sense or leaves in errno the reason that writeEvery
 * returns.
 */
#include "base/descriptorWrite.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool isWouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

bool fitsSelect(int descriptor) {
    // FD_SET outside this range would touch memory beyond the set.
    return descriptor >= 0 && descriptor < FD_SETSIZE;
}

bool mayRetry(int descriptor, int error, Readiness wanted) {
    if (error == EINTR) {
        return true;
    }
    if (!isWouldBlock(error) || !fitsSelect(descriptor)) {
        errno = error;
        return false;
    }
    for (;;) {
        // select overwrites its set, so each pass after an interruption builds it anew.
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(descriptor, &ready);
        fd_set* const reading = wanted == Readiness::toRead ? &ready : nullptr;
        fd_set* const writing = wanted == Readiness::toWrite ? &ready : nullptr;
        if (::select(descriptor + 1, reading, writing, nullptr, nullptr) >= 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

int writeEvery(int descriptor, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t count = ::write(descriptor, bytes, size);
        if (count > 0) {
            // If 4 of 10 bytes are taken, the next write starts at the fifth with 6 left.
            bytes += count;
            size -= static_cast<std::size_t>(count);
        } else if (count == 0) {
            return -1;
        } else if (!mayRetry(descriptor, errno, Readiness::toWrite)) {
            return errno;
        }
    }
    return 0;
}
