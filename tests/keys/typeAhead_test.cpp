#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "keysTests.h"
#include "terminal/keys/keyDecoder.h"

namespace {

using TypeAheadTest = Utf8Locale;

TEST_F(TypeAheadTest, HoldsAPasteUpToTheBoundThenHasNoRoomUntilKeysAreTaken) {
    TypeAhead ahead;
    EXPECT_EQ(fill(ahead, "1+2\r", true), maxTypeAhead);
    std::size_t room = 1;
    ahead.roomFor(room);
    EXPECT_EQ(room, 0U);
    Key key;
    std::size_t keys = 0;
    while (takeKey(ahead, key) == Take::key) {
        ++keys;
    }
    EXPECT_EQ(keys, maxTypeAhead);
    ahead.roomFor(room);
    EXPECT_EQ(room, maxTypeAhead);
}

TEST_F(TypeAheadTest, MovesWhatItKeepsNoMoreThanAFewTimesWhatWasTaken) {
    // A full buffer taken a key at a time, room asked for after each: the
    // bytes moved to the front stay within a few times those taken.
    TypeAhead ahead;
    fill(ahead, "1", true);
    std::size_t moved = 0;
    Key key;
    while (takeKey(ahead, key) == Take::key) {
        const std::size_t kept = ahead.pending().size();
        std::size_t room = 0;
        ahead.roomFor(room);
        if (ahead.bufferOffset() == 0) {
            moved += kept;
        }
    }
    EXPECT_LE(moved, 8 * maxTypeAhead);
}

TEST_F(TypeAheadTest, HasRoomForTheRestOfASequenceWhateverCameBeforeIt) {
    // Keys, then the start of Ctrl-Left at the end of what the buffer held:
    // once the keys are taken, the rest has room to come.
    for (const std::size_t keys : {std::size_t{1}, std::size_t{4090}, std::size_t{4096},
                                   std::size_t{8188}, maxTypeAhead / 2, maxTypeAhead - 4}) {
        SCOPED_TRACE(keys);
        TypeAhead ahead;
        ASSERT_EQ(fill(ahead, std::string(keys, '1') + "\x1b[1;"), keys + 4);
        EXPECT_EQ(takeAll(ahead).size(), keys);
        std::size_t room = 0;
        ahead.roomFor(room);
        ASSERT_GT(room, 0U);
        receive(ahead, "5D");
        EXPECT_EQ(takeAll(ahead), Keys{named(KeyName::left, "C")});
    }
}

TEST_F(TypeAheadTest, LooksAtNothingPastWhatHasCome) {
    // What the buffer held before, keys long taken, lies past the end of
    // the start of a sequence: that start waits for its own rest.
    TypeAhead ahead;
    receive(ahead, "1;;;;;;;;;;;;D");
    takeAll(ahead);
    receive(ahead, "\x1b[1");
    EXPECT_EQ(takeAll(ahead), Keys{});
    receive(ahead, ";5D");
    EXPECT_EQ(takeAll(ahead), Keys{named(KeyName::left, "C")});
}

} // namespace
