#ifndef INFIX_CALC_BASE_DESCRIPTOR_WRITE_H
#define INFIX_CALC_BASE_DESCRIPTOR_WRITE_H

#include <cstddef>

// What a descriptor left non-blocking is waited for before a call is made
// again.
enum class Readiness { toRead, toWrite };

// Whether select(2) can wait on `descriptor`: one from 0 to below
// FD_SETSIZE, the bound of its descriptor sets.
bool fitsSelect(int descriptor);

// Whether a call on `descriptor` that failed with `error` may be made again:
// after an interruption, or once a descriptor that the parent left
// non-blocking is ready (select(2): macOS's poll(2) gives POLLNVAL for a
// terminal). If not, errno says why (`error`, or why the wait failed; a
// descriptor at or past FD_SETSIZE, which select cannot wait on, keeps
// `error`). Cold: kept out of the paths that every line takes.
[[gnu::cold]] bool mayRetry(int descriptor, int error, Readiness wanted);

// Writes the `size` bytes at `bytes` to `descriptor`, every one of them
// unless it fails, through interruptions, short writes and a descriptor
// left non-blocking. 0 when all are written; otherwise the errno of the
// write that failed, or -1 for a write that took nothing without an error.
int writeEvery(int descriptor, const char* bytes, std::size_t size);

#endif
