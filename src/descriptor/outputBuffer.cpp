#include "descriptor/outputBuffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "base/descriptorWrite.h"

OutputBuffer::OutputBuffer(int descriptor) : DescriptorBuffer(descriptor) {
    setp(output_.data(), output_.data() + output_.size());
}

OutputBuffer::~OutputBuffer() {
    writeOut();
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
    if (!writeOut()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize OutputBuffer::xsputn(const char* text, std::streamsize count) {
    // A whole line that meets an empty buffer goes out from where it stands:
    // the flush that follows would send it on its own anyway.
    if (pptr() == pbase() && count > 0 && text[count - 1] == '\n' && !failed()) {
        // Mostly one write takes it all; writeAll sees to the rest.
        const ssize_t written = ::write(descriptor(), text, static_cast<std::size_t>(count));
        if (written == count) {
            return count;
        }
        const char* const rest = text + (written > 0 ? written : 0);
        if (written < 0 && !mayRetry(descriptor(), errno, Readiness::toWrite)) {
            fail(errno);
        }
        return writeAll(rest, text + count) ? count : 0;
    }
    if (count > epptr() - pptr()) {
        return std::streambuf::xsputn(text, count);
    }
    std::memcpy(pptr(), text, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
}

int OutputBuffer::sync() {
    const bool written = pptr() == pbase() ? !failed() : writeOut();
    return written ? 0 : -1;
}

bool OutputBuffer::writeOut() {
    const bool written = writeAll(pbase(), pptr());
    setp(output_.data(), output_.data() + output_.size());
    return written;
}

bool OutputBuffer::writeAll(const char* next, const char* end) {
    if (!failed() && next < end) {
        const int failure = writeEvery(descriptor(), next, static_cast<std::size_t>(end - next));
        if (failure != 0) {
            // A write that takes nothing without an error has no reason.
            fail(failure < 0 ? 0 : failure);
        }
    }
    return !failed();
}
