#ifndef INFIX_CALC_TERMINAL_KEYS_TYPE_AHEAD_H
#define INFIX_CALC_TERMINAL_KEYS_TYPE_AHEAD_H

#include <cstddef>
#include <string_view>
#include <vector>

// The most bytes kept read ahead: far more than a person pastes at once,
// and still a bound. When they are there, the terminal keeps the rest.
constexpr std::size_t maxTypeAhead = std::size_t{1} << 20;

// Bytes read from the terminal and not yet taken: keys typed or pasted
// ahead, the start of a character or of an escape sequence whose rest is
// still to come, and the terminal's answers, which come in among the keys.
// Taking keys out of it needs no terminal: its bytes come from whoever
// reads them.
struct TypeAhead {
    // The bytes kept are those from `start` to `end`; the buffer grows up
    // to maxTypeAhead.
    std::vector<char> bytes;
    std::size_t start = 0;
    std::size_t end = 0;
    // Set by the reader: what begins the bytes has waited long enough for
    // more, so that it is keys.
    bool waitedEnough = false;
    // The last key taken was a CR: an LF right after it, in this read or
    // the next, is the same Enter (a CR LF line end pasted). The reader
    // clears it once it has had to wait for keys, since a person's Ctrl-J
    // after a pause is a key of its own.
    bool afterCarriageReturn = false;
    // Where scans go on, so that each byte is looked at a bounded number
    // of times: the signal characters are looked for from `signalsFrom`,
    // a cursor position report from `reportsFrom`, and `sequenceChecked`
    // bytes from `start` are known to begin an escape sequence whose rest
    // has not come.
    std::size_t signalsFrom = 0;
    std::size_t reportsFrom = 0;
    std::size_t sequenceChecked = 0;
};

// The bytes kept.
std::string_view pending(const TypeAhead& ahead);

// Takes the first `count` bytes kept: the next ones have waited for
// nothing yet.
void take(TypeAhead& ahead, std::size_t count);

// Takes the `count` bytes kept from `at` (an index into `bytes`) out from
// among the others; a report is looked for among all the bytes again.
void takeOut(TypeAhead& ahead, std::size_t at, std::size_t count);

#endif
