// The kill ring as readline keeps it: kills in a row join one slot (after it
// going forward, before it going back), yank-pop goes round the ring after a
// yank only, ten slots at most. Expected lines and cursors are GNU readline
// 8.2's, python3's readline at a pseudo-terminal.

#include <gtest/gtest.h>

#include "editingKeys.h"

namespace {

class KillRingTest : public EditingTest, public testing::WithParamInterface<EditRow> {};

TEST_P(KillRingTest, endsWithReadlinesLineAndCursor) {
    expectRow(editor, GetParam());
}

// Kills in a row join, whatever keys they come by (Alt keys, escape
// sequences, Ctrl-X DEL among them), as readline's manual has it and bash's
// readline does; a motion between begins a slot of its own. python3's
// readline differs here: its callback interface takes the Escape of an Alt
// key or the Ctrl-X of C-x DEL as a command of its own, which ends the run.
// A key that aborts (Ctrl-G, an unbound control key) does not end the run.
// Expected as bash's `read -e` at a pseudo-terminal gives them.
const EditRow killsInARow[] = {
    {L"one two three", 0, L"C-k C-y", L"one two three", 13},
    {L"one two three", 3, L"C-k C-a M-d C-y", L"one", 3},
    {L"one two three", 0, L"M-d C-k C-y", L"one two three", 13},
    {L"one two three", 0, L"M-d M-d C-y", L"one two three", 7},
    {L"one two three", 13, L"C-w C-w C-y", L"one two three", 13},
    {L"one two three", 13, L"M-DEL M-DEL C-y", L"one two three", 13},
    {L"one two three", 13, L"C-w M-DEL C-y", L"one two three", 13},
    {L"one two three", 7, L"C-k C-u C-y", L"one two three", 13},
    {L"one two three", 7, L"C-u C-k C-y", L"one two three", 13},
    {L"one two three", 7, L"C-k C-f C-u C-y", L"one two", 7},
    {L"one two three", 7, L"C-k C-g C-u C-y", L"one two three", 13},
    {L"one two three", 7, L"C-k C-^ C-u C-y", L"one two three", 13},
    {L"one two three", 13, L"C-k C-w C-y", L"one two three", 13},
    {L"1+2", 1, L"C-k C-x DEL C-y", L"1+2", 3},
    {L"1+2", 3, L"C-x DEL C-y C-y", L"1+21+2", 6},
    {L"12 34", 2, L"M-d Delete M-d C-y", L"12 34", 5},
    {L"12*34", 0, L"C-Delete C-Delete C-y", L"12*34", 5},
    {L"12 34", 2, L"C-u M-d C-y", L"12 34", 5},
    {L"12 34", 2, L"M-d M-DEL C-y", L"12 34", 5},
    {L"12 34", 5, L"M-b M-d C-y C-y", L"12 3434", 7},
    {L"12 34", 3, L"C-u 'ab C-x C-x", L"ab34", 0},
    {L"1", 1, L"C-w", L"", 0},
};

const EditRow yankPops[] = {
    {L"1+2 3*4 5-6", 11, L"C-w C-b C-w C-a C-k C-y M-y M-y M-y", L"1+2  ", 5},
    {L"1+2 3*4 5-6", 11, L"C-w C-b C-w C-a C-k C-y M-y", L"3*4", 3},
    {L"1+2 3*4 5-6", 11, L"C-w C-b C-w C-a C-k C-y M-y M-y", L"5-6", 3},
    {L"1+2 3*4", 7, L"C-w M-y", L"1+2 ", 4},
    {L"1+2 3*4", 7, L"C-w 'x M-y", L"1+2 x", 5},
    {L"1+2 3*4", 7, L"C-w C-y C-f M-y", L"1+2 3*4", 7},
    {L"1+2 3*4", 7, L"C-w C-y C-b M-y", L"1+2 3*4", 6},
    {L"12", 2, L"C-y", L"12", 2},
    {L"a b c d e f g h i j k l", 23,
     L"C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-a C-y "
     L"M-y",
     L"ca           ", 1},
    {L"12 34", 5, L"C-w C-b C-w C-y C-b C-f M-y", L"12 ", 2},
    {L"a b c d e f g h i j k l", 23,
     L"C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-b C-w C-a C-y "
     L"M-y M-y M-y M-y M-y M-y M-y M-y M-y M-y",
     L"ba           ", 1},
};

INSTANTIATE_TEST_SUITE_P(KillsInARow, KillRingTest, testing::ValuesIn(killsInARow), editRowName);
INSTANTIATE_TEST_SUITE_P(YankPops, KillRingTest, testing::ValuesIn(yankPops), editRowName);

using YankTest = EditingTest;

TEST_F(YankTest, yankWithNothingKilledRingsAndInsertsNothing) {
    start(L"12", 1);
    EXPECT_TRUE(rings(type(L"C-y")));
    EXPECT_EQ(line(), L"12");
    EXPECT_TRUE(rings(type(L"M-y")));
    EXPECT_EQ(line(), L"12");
}

TEST_F(YankTest, theKillRingOutlivesTheLine) {
    start(L"1+2", 3);
    type(L"C-w RET C-y");
    EXPECT_EQ(line(), L"1+2");
}

} // namespace
