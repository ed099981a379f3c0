// readline's undo groups: characters typed one after another are one step,
// up to 20 bytes, a character of more than one byte a step of its own; a
// kill, a yank, a transposition, a change of case are a step each; Ctrl-_,
// Ctrl-X Ctrl-U and Alt-R (all steps). Expected lines and cursors are GNU
// readline 8.2's, python3's readline at a pseudo-terminal.

#include <gtest/gtest.h>

#include "editingKeys.h"

namespace {

class UndoTest : public EditingTest, public testing::WithParamInterface<EditRow> {};

TEST_P(UndoTest, endsWithReadlinesLineAndCursor) {
    expectRow(editor, GetParam());
}

const EditRow typingThenUndo[] = {
    {L"", 0, L"'1+2*3 C-_", L"", 0},
    {L"", 0, L"'abcdefghijklmnopqrstuvwxy C-_", L"abcdefghijklmnopqrst", 20},
    {L"", 0, L"'abcdefghijklmnopqrstuvwxy C-_ C-_", L"", 0},
    {L"", 0, L"'12 SPC '34 C-_", L"", 0},
    {L"", 0, L"'12 C-b '3 C-_", L"12", 1},
    {L"", 0, L"'12 Left Right '3 C-_", L"", 0},
    {L"", 0,
     L"'1\x00e9"
     L"2 C-_",
     L"1", 1},
    {L"", 0,
     L"'1\x00e9"
     L"2 C-_ C-_",
     L"", 0},
    {L"", 0,
     L"'1\x4e2d"
     L" C-_",
     L"1", 1},
    {L"", 0, L"'1+2 C-_ C-_", L"", 0},
    {L"", 0, L"C-_", L"", 0},
    {L"", 0, L"'a B-ff C-_", L"", 0},
    {L"", 0, L"'a B-ff 'b C-_", L"", 0},
};

const EditRow commandsThenUndo[] = {
    {L"", 0, L"'12 SPC '34 C-w C-_", L"12 34", 5},
    {L"", 0, L"'12 SPC '34 C-w 'x C-_ C-_", L"12 34", 5},
    {L"", 0, L"'12 SPC '34 C-a C-k C-y C-_", L"", 0},
    {L"", 0, L"'12 C-a C-k C-y C-y '3 C-_", L"12", 2},
    {L"", 0, L"'12 SPC '34 C-w C-y M-y C-_", L"12 ", 3},
    {L"", 0, L"'12 SPC '34 C-t C-_", L"12 34", 4},
    {L"", 0, L"'12 SPC '34 M-t C-_", L"12 34", 5},
    {L"", 0, L"'ab SPC 'cd C-a M-u C-_", L"ab cd", 2},
    {L"", 0, L"'ab SPC 'cd C-a M-c M-c C-_", L"Ab cd", 5},
    {L"", 0, L"'12 DEL DEL C-_ C-_", L"12", 2},
    {L"", 0, L"'12 C-a C-d C-_", L"12", 1},
    {L"", 0, L"'12 SPC '34 C-w M-r", L"", 0},
    {L"", 0, L"'12 SPC '34 C-w C-x C-u", L"12 34", 5},
    {L"", 0, L"'12 SPC '3 M-b M-d 'x M-r 'y", L"y", 1},
    {L"", 0, L"'a SPC SPC 'b C-b M-\\ C-_", L"a  b", 3},
    {L"", 0, L"'12 C-a C-v C-a C-_", L"12", 0},
};

INSTANTIATE_TEST_SUITE_P(TypingThenUndo, UndoTest, testing::ValuesIn(typingThenUndo), editRowName);
INSTANTIATE_TEST_SUITE_P(CommandsThenUndo, UndoTest, testing::ValuesIn(commandsThenUndo),
                         editRowName);

using UndoBackTest = EditingTest;

TEST_F(UndoBackTest, undoUntilNothingChangesGivesTheEmptyLine) {
    type(L"'12+3 M-b C-k '45*6 C-a M-d C-y C-y M-t C-t M-u C-e C-w 'x");
    while (type(L"C-_") == Step::done) {
    }
    EXPECT_EQ(line(), L"");
    EXPECT_TRUE(rings(type(L"M-r")));
}

TEST_F(UndoBackTest, nothingToUndoRings) {
    EXPECT_TRUE(rings(type(L"C-_")));
    EXPECT_TRUE(rings(type(L"C-x C-u")));
}

} // namespace
