#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "terminal/keys/key.h"
#include "terminal/keys/keyDecoder.h"
#include "terminal/keys/typeAhead.h"
#include "terminal/session/signalPipe.h"
#include "terminal/session/terminalInput.h"

namespace {

struct ReadCase {
    const char* what;
    std::string typed;
    // What reading everything there is gives (false once the end is read),
    // and whether room is left.
    bool readsAll;
    bool roomAfter;
    // What one more read gives then.
    bool readsAgain;
};

// A file as the terminal: select(2) finds it ready at once, and its end
// reads as a terminal that hung up would.
TEST(TerminalInput, ReadsUntilTheTypeAheadIsFullAndAFullOneIsNoReadError) {
    const ReadCase cases[] = {
        {"a few keys", "12", false, true, false},
        {"nothing", "", false, true, false},
        {"more than the type-ahead holds", std::string(maxTypeAhead + 100, '1'), true, false, true},
    };
    for (const ReadCase& row : cases) {
        SCOPED_TRACE(row.what);
        std::FILE* const file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(row.typed.data(), 1, row.typed.size(), file), row.typed.size());
        ASSERT_EQ(std::fflush(file), 0);
        ASSERT_EQ(lseek(fileno(file), 0, SEEK_SET), 0);
        SignalPipe signals;
        TerminalInput input(fileno(file), signals);
        EXPECT_EQ(input.readWhatIsThere(), row.readsAll);
        EXPECT_EQ(input.hasRoom(), row.roomAfter);
        errno = 0;
        EXPECT_EQ(input.readTyped(), row.readsAgain);
        if (!row.readsAgain) {
            EXPECT_EQ(errno, EIO) << "an end of input reads as a hang-up";
        }
        Key key;
        if (!row.typed.empty()) {
            ASSERT_EQ(input.takeKey(key, LoneEscape::metaPrefix), Take::key);
            EXPECT_EQ(key.character, L'1');
        }
        std::fclose(file);
    }
}

} // namespace
