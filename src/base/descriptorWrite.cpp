/*
 * Carries a whole write through on a descriptor that may be interrupted or non-blocking:
 * writeEvery loops over write(2) and after each failure asks mayRetry whether to go on.
 */
#include "base/descriptorWrite.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool mayRetry(int descriptor, int error, short events) {
    if (error == EINTR) {
        return true;
    }
    if (error != EAGAIN && error != EWOULDBLOCK) {
        // Set again so that errno gives the reason after every false return, whichever call
        // failed.
        errno = error;
        return false;
    }
    pollfd ready{descriptor, events, 0};
    while (::poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

int writeEvery(int descriptor, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t count = ::write(descriptor, bytes, size);
        if (count > 0) {
            bytes += count;
            size -= static_cast<std::size_t>(count);
        } else if (count == 0) {
            return -1;
        } else if (!mayRetry(descriptor, errno, POLLOUT)) {
            return errno;
        }
    }
    return 0;
}
