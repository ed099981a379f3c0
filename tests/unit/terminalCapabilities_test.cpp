#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "terminal/screen/attributes.h"
#include "terminal/screen/terminalCapabilities.h"

namespace {

// One environment variable as a test sets it, put back as it was after the
// test.
class SavedVariable {
public:
    explicit SavedVariable(const char* variable) : name(variable) {
        const char* const found = std::getenv(name);
        had = found != nullptr;
        value = had ? found : "";
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;
    ~SavedVariable() {
        if (had) {
            setenv(name, value.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    const char* name;
    bool had = false;
    std::string value;
};

// The entries of terminalCapabilities.terminfo, compiled into the build
// tree: ncurses searches the folder that TERMINFO names before any other,
// so that an entry of that name in the system's database does not matter.
class TestDatabase : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("TERMINFO", INFIX_CALC_TEST_TERMINFO, 1), 0);
    }

    SavedVariable term{"TERM"};
    SavedVariable terminfo{"TERMINFO"};
};

TEST_F(TestDatabase, ReadsTheCapabilitiesOfTheEntryThatTermNames) {
    const struct {
        const char* term;
        const char* up;
        const char* clearToEnd;
        const char* clearLine;
        const char* clearScreen;
        const char* clearScrollback;
        const char* cursorQuestion;
        bool autoMargins;
        bool magicMargins;
        int columns;
    } cases[] = {
        {"pending-wrap", "\x1b[A", "\x1b[J", "\x1b[K", "\x1b[H\x1b[2J", "\x1b[3J", "\x1b[6n", true,
         true, 80},
        // Every capability asks for delays ($<2>, $<5*/>, $<50>).
        {"with-delays", "\x1b[A", "\x1b[J", "", "\x1b[H\x1b[J", "", "\x1b[6n", true, true, 80},
        {"wide-reverse-index", "\x1bM", "\x1b[J", "", "\x1b[H\x1b[J", "", "", true, true, 132},
        // No width in the entry, as a console's: its width is the kernel's.
        {"no-width", "\x1b[A", "\x1b[J", "", "\x1b[H\x1b[J", "", "", true, true, 0},
        // No automatic margins.
        {"no-margins", "\033A", "\033J", "\033K", "\033H\033J", "", "\033Z", false, false, 80},
        // No way up, no way to clear: the one-row path.
        {"glass", "", "", "", "", "", "", true, false, 80},
        {"one-column", "", "", "", "", "", "", true, false, 1},
    };
    const int descriptor = open("/dev/null", O_RDWR);
    ASSERT_GE(descriptor, 0);
    for (const auto& [name, up, clearToEnd, clearLine, clearScreen, clearScrollback, cursorQuestion,
                      autoMargins, magicMargins, columns] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(setenv("TERM", name, 1), 0);
        TerminalCapabilities can;
        int entryColumns = -1;
        EXPECT_TRUE(readCapabilities(descriptor, can, entryColumns));
        EXPECT_EQ(can.up, up);
        EXPECT_EQ(can.clearToEnd, clearToEnd);
        EXPECT_EQ(can.clearLine, clearLine);
        EXPECT_EQ(can.clearScreen, clearScreen);
        EXPECT_EQ(can.clearScrollback, clearScrollback);
        EXPECT_EQ(can.cursorQuestion, cursorQuestion);
        EXPECT_EQ(can.autoMargins, autoMargins);
        EXPECT_EQ(can.magicMargins, magicMargins);
        EXPECT_EQ(entryColumns, columns);
    }
    close(descriptor);
}

// What each entry gives of the attributes, and what the terminal is then
// taken to show: colour from eight colours on, by setaf or by setf (blue and
// red swapped), and not where NO_COLOR asks for none; nothing without sgr0.
TEST_F(TestDatabase, ReadsTheAttributesAndWhatTheTerminalShows) {
    const struct {
        const char* term;
        const char* endAttributes;
        const char* red;  // ANSI colour 1
        const char* cyan; // ANSI colour 6
        ShownAttributes shows;
        ShownAttributes withNoColour;
    } cases[] = {
        {"ansi-colours",
         "\x1b(B\x1b[m",
         "\x1b[31m",
         "\x1b[36m",
         {true, true, true, true, true, true},
         {false, true, true, true, true, true}},
        {"setf-colours", "\x1b[m", "\x1b[34m", "\x1b[33m", {true}, {}},
        {"no-colour",
         "\x1b[m",
         "",
         "",
         {false, true, false, true, true, true},
         {false, true, false, true, true, true}},
        {"four-colours", "\x1b[m", "", "", {}, {}},
        // No sgr0: nothing is shown, whatever the entry has.
        {"pending-wrap", "", "", "", {}, {}},
    };
    const auto described = [](const ShownAttributes& shows) {
        return std::string{shows.colour ? 'c' : '-',  shows.bold ? 'b' : '-',
                           shows.dim ? 'd' : '-',     shows.underline ? 'u' : '-',
                           shows.reverse ? 'r' : '-', shows.standout ? 's' : '-'};
    };
    const int descriptor = open("/dev/null", O_RDWR);
    ASSERT_GE(descriptor, 0);
    for (const auto& [name, endAttributes, red, cyan, shows, withNoColour] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(setenv("TERM", name, 1), 0);
        TerminalCapabilities can;
        int entryColumns = -1;
        EXPECT_TRUE(readCapabilities(descriptor, can, entryColumns));
        EXPECT_EQ(can.endAttributes, endAttributes);
        EXPECT_EQ(can.foreground[1], red);
        EXPECT_EQ(can.foreground[6], cyan);
        EXPECT_EQ(described(shownAttributes(can, false)), described(shows));
        EXPECT_EQ(described(shownAttributes(can, true)), described(withNoColour));
    }
    close(descriptor);
}

// setupterm refuses a generic entry (gn) and a hardcopy one (hc) as it
// refuses a name that the database does not know.
TEST_F(TestDatabase, FindsNothingQuietlyWhereTheDatabaseHasNoUsableEntry) {
    const int descriptor = open("/dev/null", O_RDWR);
    ASSERT_GE(descriptor, 0);
    for (const char* name :
         {"no-such-terminal", "generic", "hardcopy", "", static_cast<const char*>(nullptr)}) {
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
        can.clearScreen = "\x1b[H\x1b[J";
        can.clearScrollback = "\x1b[3J";
        can.autoMargins = true;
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
        EXPECT_EQ(can.clearScrollback, "");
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
    // Delays go from the front and the middle alike, whatever marks follow the number, and the
    // sequences around them close up.
    EXPECT_EQ(withoutDelays("$<5*/>\x1b[H$<50>\x1b[J"), "\x1b[H\x1b[J");
    // A delay that is never closed is dropped up to the end of the string, while a lone dollar
    // sign, as below, is kept as text.
    EXPECT_EQ(withoutDelays("\x1b[J$<10"), "\x1b[J");
    EXPECT_EQ(withoutDelays("$"), "$");
    EXPECT_EQ(withoutDelays(""), "");
}

} // namespace
