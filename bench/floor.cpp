// The floor of the whole-process benchmark: copies a transcript from standard
// input to standard output with one write per line, which is all that a turn
// of the calculator must do at the least.

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

bool writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

int main() {
    std::array<char, 1 << 16> chunk;
    std::string partial; // the start of a line that a chunk cut off
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return 1;
        }
        if (got == 0) {
            return writeAll(partial.data(), partial.size()) ? 0 : 1;
        }
        const char* start = chunk.data();
        const char* const end = start + got;
        while (start < end) {
            const auto* newline = static_cast<const char*>(
                std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
            if (newline == nullptr) {
                partial.append(start, end);
                break;
            }
            const auto length = static_cast<std::size_t>(newline + 1 - start);
            if (partial.empty()) {
                if (!writeAll(start, length)) {
                    return 1;
                }
            } else {
                partial.append(start, length);
                if (!writeAll(partial.data(), partial.size())) {
                    return 1;
                }
                partial.clear();
            }
            start = newline + 1;
        }
    }
}
