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
// reads them, who says when a pause came (notePause). Offsets are counted
// from the first byte kept.
class TypeAhead {
public:
    // The scans that go on where they stopped, so that each byte is looked
    // at a bounded number of times: for the terminal's signal characters,
    // and for a cursor position report.
    enum class Scan { signals, reports };

    // The bytes kept.
    [[nodiscard]] std::string_view pending() const;

    // The room after the bytes kept (moved to the front first when enough
    // was taken), and its size: none when maxTypeAhead bytes are kept, or
    // nearly.
    char* roomFor(std::size_t& room);
    // After `count` bytes were put into the room: what begins the bytes may
    // now be whole.
    void received(std::size_t count);

    // The reader waited for keys, and either more came or, with
    // `waitedOut`, nothing did for as long as it waits for the rest of a
    // key: what begins the bytes and waited out is keys, not the start of a
    // longer one. A pause leaves a CR LF whole: the LF of a line end is
    // dropped however long after its CR it comes (noteEnter).
    void notePause(bool waitedOut);
    // Whether what begins the bytes has waited out its pause.
    [[nodiscard]] bool waitedEnough() const;

    // Takes the first `count` bytes kept: the next ones have waited for
    // nothing yet, and follow no Enter.
    void consume(std::size_t count);
    // The key just consumed was Enter by a CR: a line feed right after it,
    // in this read or any later one, with no key between, is the same Enter
    // (a CR LF line end, whose LF may come after the turn of its line).
    void noteEnter();
    // Whether the last key consumed was Enter by a CR.
    [[nodiscard]] bool afterEnter() const;
    // Consumes the line feed that ends a CR LF, if the bytes begin with one
    // right after Enter; either way no Enter is followed any more.
    bool consumeLineFeedAfterEnter();

    // Cuts the `count` bytes kept from `offset` out from among the others;
    // a report is looked for among all the bytes again.
    void cutOut(std::size_t offset, std::size_t count);

    // Where the scan `what` goes on, and where it is to go on next.
    [[nodiscard]] std::size_t scanFrom(Scan what) const;
    void scannedTo(Scan what, std::size_t offset);

    // How many bytes from the first kept are known to begin an escape
    // sequence whose rest has not come; forgotten when a byte is consumed.
    [[nodiscard]] std::size_t sequenceChecked() const;
    void noteSequenceChecked(std::size_t length);

    // Where in its buffer the bytes kept begin: 0 once they were moved to
    // its front.
    [[nodiscard]] std::size_t bufferOffset() const;

private:
    std::size_t& scanPosition(Scan what);

    // The bytes kept are those from `start_` to `end_`; the buffer grows up
    // to maxTypeAhead.
    std::vector<char> bytes_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool waitedEnough_ = false;
    bool afterCarriageReturn_ = false;
    // Indices into `bytes_` where the scans go on.
    std::size_t signalsFrom_ = 0;
    std::size_t reportsFrom_ = 0;
    std::size_t sequenceChecked_ = 0;
};

#endif
