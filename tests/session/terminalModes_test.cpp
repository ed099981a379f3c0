/*
 * Checks how a terminal's settings are turned into those the editor works with, and how they are
 * put back. The first two tests call editorModes on settings built in memory, so they need no
 * terminal. The last one opens a pseudo-terminal, lets a TerminalModes object change it and, once
 * that object is destroyed, reads from the terminal what was left there.
 */
#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "terminal/session/terminalModes.h"

namespace {

struct Flag {
    const char* name;
    // A pointer to the member of termios that holds the flag, so that one test body serves input,
    // output, local and control flags alike.
    tcflag_t termios::*field;
    tcflag_t flag;
    bool kept; // as found, else always off
};

// The flag's name, which --gtest_list_tests shows for the case: not the
// bytes of the pointer to its field, which differ at every run.
void PrintTo(const Flag& flag, std::ostream* os) {
    *os << flag.name;
}

class EditorModes : public testing::TestWithParam<Flag> {};

TEST_P(EditorModes, TurnOffWhatTheEditorDoesItselfAndKeepTheRestAsFound) {
    const Flag flag = GetParam();
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "found on" : "found off");
        termios found{};
        found.*flag.field = on ? flag.flag : 0;
        const termios modes = editorModes(found);
        // A kept flag that was found off must stay off too: for IXON the two rounds expect 0, then
        // IXON, while for ECHO both expect 0. The mask leaves the other bits of the field out of
        // the comparison.
        EXPECT_EQ(modes.*flag.field & flag.flag, flag.kept && on ? flag.flag : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalModes, EditorModes,
                         testing::Values(Flag{"BRKINT", &termios::c_iflag, BRKINT, false},
                                         Flag{"ICRNL", &termios::c_iflag, ICRNL, false},
                                         Flag{"INPCK", &termios::c_iflag, INPCK, false},
                                         Flag{"ISTRIP", &termios::c_iflag, ISTRIP, false},
                                         Flag{"IXON", &termios::c_iflag, IXON, true},
                                         Flag{"IXANY", &termios::c_iflag, IXANY, true},
                                         Flag{"OPOST", &termios::c_oflag, OPOST, true},
                                         Flag{"ONLCR", &termios::c_oflag, ONLCR, true},
                                         Flag{"ECHO", &termios::c_lflag, ECHO, false},
                                         Flag{"ICANON", &termios::c_lflag, ICANON, false},
                                         Flag{"IEXTEN", &termios::c_lflag, IEXTEN, false},
                                         Flag{"ISIG", &termios::c_lflag, ISIG, false},
                                         Flag{"ECHONL", &termios::c_lflag, ECHONL, true},
                                         Flag{"NOFLSH", &termios::c_lflag, NOFLSH, true},
                                         Flag{"TOSTOP", &termios::c_lflag, TOSTOP, true},
                                         Flag{"CS8", &termios::c_cflag, CS8, true}),
                         [](const testing::TestParamInfo<Flag>& flag) {
                             // The name becomes part of the test's name, so each must be unique
                             // and hold only letters, digits or underscores.
                             return std::string(flag.param.name);
                         });

TEST(TerminalModes, AReadReturnsAsSoonAsOneByteHasComeAndTheSignalCharactersStay) {
    termios found{};
    // With these two values a read would give up after half a second without a byte. One and zero,
    // expected below, make it block until a byte is there.
    found.c_cc[VMIN] = 0;
    found.c_cc[VTIME] = 5;
    found.c_cc[VINTR] = 3;
    found.c_cc[VSUSP] = 26;
    const termios modes = editorModes(found);
    EXPECT_EQ(modes.c_cc[VMIN], 1);
    EXPECT_EQ(modes.c_cc[VTIME], 0);
    EXPECT_EQ(modes.c_cc[VINTR], 3);
    EXPECT_EQ(modes.c_cc[VSUSP], 26);
}

// Opens a pseudo-terminal; its master end in `master`, the other returned.
int openTerminal(int& master) {
    // Stays -1 when no pseudo-terminal can be opened, which the caller's assertion catches.
    int side = -1;
    return openpty(&master, &side, nullptr, nullptr, nullptr) == 0 ? side : -1;
}

tcflag_t localModes(int terminal) {
    termios now{};
    tcgetattr(terminal, &now);
    return now.c_lflag;
}

TEST(TerminalModes, PutsTheModesFoundBackAtTheEndAndTakesOrdinaryOnesMadeMeanwhile) {
    int master = -1;
    const int side = openTerminal(master);
    ASSERT_GE(side, 0);
    {
        // The block ends this object's life before the last check, for it is the destructor that
        // puts the modes back.
        TerminalModes modes(side);
        ASSERT_TRUE(modes.isSaved());
        ASSERT_TRUE(modes.setEditorModes());
        EXPECT_EQ(localModes(side) & (ICANON | ECHO), 0U);
        // Whoever had the terminal during a stop set ordinary modes with
        // ECHONL: those are the ones to put back.
        termios ordinary = modes.found();
        // A new pseudo-terminal has ECHONL off, so finding it on at the end shows that the adopted
        // modes came back, not those first found.
        ordinary.c_lflag |= ECHONL;
        tcsetattr(side, TCSANOW, &ordinary);
        modes.adoptOrdinary();
        ASSERT_TRUE(modes.setEditorModes());
        // The editor's modes are no ordinary ones to take.
        modes.adoptOrdinary();
    }
    // Had the second adoptOrdinary taken the editor's modes, ICANON and ECHO would be off here.
    EXPECT_EQ(localModes(side) & (ICANON | ECHO | ECHONL), tcflag_t{ICANON | ECHO | ECHONL});
    close(side);
    close(master);
}

} // namespace
