#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "terminal/screen/terminalCapabilities.h"

namespace {

// TERM as a test sets it, put back as it was after the test.
class TermVariable : public testing::Test {
protected:
    void SetUp() override {
        const char* const found = std::getenv("TERM");
        hadTerm = found != nullptr;
        term = hadTerm ? found : "";
    }
    void TearDown() override {
        if (hadTerm) {
            setenv("TERM", term.c_str(), 1);
        } else {
            unsetenv("TERM");
        }
    }

    bool hadTerm = false;
    std::string term;
};

// Entries of ncurses-base, which every Debian system has.
TEST_F(TermVariable, ReadsTheCapabilitiesOfTheEntryThatTermNames) {
    const struct {
        const char* term;
        const char* up;
        const char* clearToEnd;
        const char* clearScreen;
        bool autoMargins;
        bool magicMargins;
        int columns;
    } cases[] = {
        {"xterm-256color", "\x1b[A", "\x1b[J", "\x1b[H\x1b[2J", true, true, 80},
        // Its entry asks for delays ($<2>, $<50>).
        {"vt100", "\x1b[A", "\x1b[J", "\x1b[H\x1b[J", true, true, 80},
        {"screen-w", "\x1bM", "\x1b[J", "\x1b[H\x1b[J", true, true, 132},
        // No width in the entry: the console's is the kernel's.
        {"linux", "\x1b[A", "\x1b[J", "\x1b[H\x1b[J", true, true, 0},
        // No automatic margins.
        {"vt52", "\033A", "\033J", "\033H\033J", false, false, 80},
        // No way up, no way to clear: the one-row path.
        {"dumb", "", "", "", true, false, 80},
    };
    const int descriptor = open("/dev/null", O_RDWR);
    ASSERT_GE(descriptor, 0);
    for (const auto& [name, up, clearToEnd, clearScreen, autoMargins, magicMargins, columns] :
         cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(setenv("TERM", name, 1), 0);
        TerminalCapabilities can;
        int entryColumns = -1;
        EXPECT_TRUE(readCapabilities(descriptor, can, entryColumns));
        EXPECT_EQ(can.up, up);
        EXPECT_EQ(can.clearToEnd, clearToEnd);
        EXPECT_EQ(can.clearScreen, clearScreen);
        EXPECT_EQ(can.autoMargins, autoMargins);
        EXPECT_EQ(can.magicMargins, magicMargins);
        EXPECT_EQ(entryColumns, columns);
    }
    close(descriptor);
}

TEST_F(TermVariable, FindsNothingQuietlyWhereTheDatabaseHasNoEntry) {
    const int descriptor = open("/dev/null", O_RDWR);
    ASSERT_GE(descriptor, 0);
    for (const char* name : {"no-such-terminal", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(name == nullptr ? "unset" : name);
        if (name == nullptr) {
            ASSERT_EQ(unsetenv("TERM"), 0);
        } else {
            ASSERT_EQ(setenv("TERM", name, 1), 0);
        }
        // What was read before is not kept.
        TerminalCapabilities can;
        can.up = "\x1b[A";
        can.clearToEnd = "\x1b[J";
        can.cursorQuestion = "\x1b[6n";
        can.magicMargins = true;
        int entryColumns = 80;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(readCapabilities(descriptor, can, entryColumns));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(can.up, "");
        EXPECT_EQ(can.clearToEnd, "");
        EXPECT_EQ(can.clearScreen, "");
        EXPECT_EQ(can.cursorQuestion, "");
        EXPECT_FALSE(can.autoMargins);
        EXPECT_FALSE(can.magicMargins);
        EXPECT_EQ(entryColumns, 0);
    }
    close(descriptor);
}

// The editor sends ESC [ 6 n and reads a report ESC [ row ; column R:
// nothing else counts as the entry's promise of an answer.
TEST(AnswersCursorQuestion, OnlyWhereTheEntryAsksAsTheEditorDoes) {
    const struct {
        const char* what;
        const char* question;
        bool answers;
    } cases[] = {
        {"the standard request", "\x1b[6n", true},
        {"no u7 in the entry", "", false},
        {"DEC's request, answered with a page too", "\x1b[?6n", false},
        {"the 8-bit CSI", "\2336n", false},
        {"a status report, not the cursor's", "\x1b[5n", false},
        {"the request and more", "\x1b[6n\x1b[c", false},
    };
    for (const auto& [what, question, answers] : cases) {
        SCOPED_TRACE(what);
        TerminalCapabilities can;
        can.cursorQuestion = question;
        EXPECT_EQ(answersCursorQuestion(can), answers);
    }
}

TEST(WithoutDelays, TakesOutEveryDelayOfACapability) {
    EXPECT_EQ(withoutDelays("\x1b[A"), "\x1b[A");
    EXPECT_EQ(withoutDelays("\x1b[A$<2>"), "\x1b[A");
    EXPECT_EQ(withoutDelays("$<5*/>\x1b[H$<50>\x1b[J"), "\x1b[H\x1b[J");
    EXPECT_EQ(withoutDelays("\x1b[J$<10"), "\x1b[J");
    EXPECT_EQ(withoutDelays("$"), "$");
    EXPECT_EQ(withoutDelays(""), "");
}

} // namespace
