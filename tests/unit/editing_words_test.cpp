// readline's words and the commands that go by them, on lines whose words
// are not obvious: operators and points between numbers, spaces at either
// end. The expected lines and cursors are GNU readline 8.2's (python3's
// readline at a pseudo-terminal).

#include <gtest/gtest.h>

#include "editingKeys.h"

namespace {

// Each row gives a starting line and cursor, the keys to type, then the line and cursor they must
// leave. One test body serves all five tables below, so a new case needs only a row.
class WordCommandTest : public EditingTest, public testing::WithParamInterface<EditRow> {};

TEST_P(WordCommandTest, endsWithReadlinesLineAndCursor) {
    expectRow(editor, GetParam());
}

// A word is a run of letters and digits, so operators, points and blanks separate words. M-f first
// passes separators, then stops at the word's end: from 2 in "12*34" it passes the "*" and ends at
// 5. With no word left it goes to the end of the line, as in "12+  ".
const EditRow wordMotions[] = {
    {L"12*34", 0, L"M-f", L"12*34", 2},
    {L"12*34", 2, L"M-f", L"12*34", 5},
    {L"12*34", 5, L"M-b", L"12*34", 3},
    {L"12*34", 3, L"M-b", L"12*34", 0},
    {L"12*34", 2, L"M-b", L"12*34", 0},
    {L"3.5+x", 0, L"M-f M-f", L"3.5+x", 3},
    {L"3.5+x", 5, L"M-b M-b", L"3.5+x", 2},
    {L"  1+2  ", 0, L"M-f", L"  1+2  ", 3},
    {L"  1+2  ", 7, L"M-b", L"  1+2  ", 4},
    {L"  1+2  ", 7, L"M-f", L"  1+2  ", 7},
    {L"a=b-c", 1, L"C-Right", L"a=b-c", 3},
    {L"a=b-c", 4, L"C-Left", L"a=b-c", 2},
    {L"a=b-c", 1, L"M-Right", L"a=b-c", 3},
    {L"a=b-c", 4, L"M-Left", L"a=b-c", 2},
    {L"xA0z9Z+1", 0, L"M-f", L"xA0z9Z+1", 6},
    {L"12+  ", 2, L"M-f", L"12+  ", 5},
    {L"12", 0, L"M-b", L"12", 0},
    {L"+-12", 2, L"M-b", L"+-12", 0},
    {L"12*34", 5, L"M-B", L"12*34", 3},
    {L"12*34", 0, L"M-F", L"12*34", 2},
};

// C-w goes by blanks, the other word kills by letters and digits: C-w takes "2*3" whole, while
// M-DEL on "12*34" stops at the "*".
const EditRow wordKills[] = {
    {L"12*34", 0, L"M-d", L"*34", 0},      {L"12*34", 2, L"M-d", L"12", 2},
    {L"12*34", 5, L"M-DEL", L"12*", 3},    {L"12*34", 3, L"M-BS", L"34", 0},
    {L"3.5+x", 3, L"C-Delete", L"3.5", 3}, {L"1 + 2*3", 7, L"C-w", L"1 + ", 4},
    {L"1 + 2*3  ", 9, L"C-w", L"1 + ", 4}, {L"1 + 2*3", 3, L"C-w", L"1  2*3", 2},
    {L"  12", 2, L"C-w", L"12", 0},        {L"12 34", 3, L"C-u", L"34", 0},
    {L"12 34", 0, L"C-u", L"12 34", 0},    {L"12 34", 2, L"C-k", L"12", 2},
    {L"12 34", 5, L"C-k", L"12 34", 5},
};

// The cursor ends after the word even if no letter changed, as with "34".
const EditRow caseChanges[] = {
    {L"12*34", 2, L"M-u", L"12*34", 5},     {L"abc def", 0, L"M-c M-c", L"Abc Def", 7},
    {L"aBC dEF", 4, L"M-l", L"aBC def", 7}, {L"x.yz", 0, L"M-c", L"X.yz", 1},
    {L"ab cd", 0, L"M-U", L"AB cd", 2},
};

// The separator stays in place: with the cursor on the 2 of "1+2*3", M-t swaps 1 and 2 around the
// "+" and ends at 3.
const EditRow transpositions[] = {
    {L"12*34", 5, L"M-t", L"34*12", 5}, {L"12*34", 0, L"M-t", L"12*34", 0},
    {L"1+2*3", 2, L"M-t", L"2+1*3", 3}, {L"a b", 1, L"M-t", L"b a", 3},
    {L"ab", 2, L"C-t", L"ba", 2},       {L"ab", 0, L"C-t", L"ab", 0},
    {L"abc", 1, L"C-t", L"bac", 2},     {L"a", 1, L"C-t", L"a", 1},
    {L"+ab", 0, L"M-t", L"+ab", 0},     {L"x 12*34", 7, L"M-t", L"x 34*12", 7},
};

// A character search skips the character under the cursor: from 1 in "2212", C-] finds the 2 at 3.
// With no match the cursor stays. C-x C-x with no mark set goes to 0.
const EditRow otherMotions[] = {
    {L"a  b", 2, L"M-\\", L"ab", 1},         {L"12345", 2, L"C-] '4", L"12345", 3},
    {L"12345", 4, L"M-C-] '2", L"12345", 1}, {L"12345", 2, L"C-] '9", L"12345", 2},
    {L"12345", 5, L"C-f", L"12345", 5},      {L"12345", 0, L"C-b", L"12345", 0},
    {L"12345", 3, L"C-a", L"12345", 0},      {L"12345", 1, L"End", L"12345", 5},
    {L"12345", 4, L"Home", L"12345", 0},     {L"12345", 2, L"C-SPC C-e C-x C-x", L"12345", 2},
    {L"12345", 3, L"C-x C-x", L"12345", 0},  {L"12345", 5, L"C-SPC C-a C-x C-x", L"12345", 5},
    {L"12", 1, L"M-C-] '1", L"12", 0},       {L"1212", 2, L"M-C-] '1", L"1212", 0},
    {L"12", 2, L"M-C-] '2", L"12", 1},       {L"1212", 0, L"C-] '2", L"1212", 1},
    {L"2212", 1, L"C-] '2", L"2212", 3},     {L"  12", 1, L"M-\\", L"12", 0},
};
// The prefix must differ between suites that share a fixture, since GoogleTest builds the test
// names from it.
INSTANTIATE_TEST_SUITE_P(WordMotions, WordCommandTest, testing::ValuesIn(wordMotions), editRowName);
INSTANTIATE_TEST_SUITE_P(WordKills, WordCommandTest, testing::ValuesIn(wordKills), editRowName);
INSTANTIATE_TEST_SUITE_P(CaseChanges, WordCommandTest, testing::ValuesIn(caseChanges), editRowName);
INSTANTIATE_TEST_SUITE_P(Transpositions, WordCommandTest, testing::ValuesIn(transpositions),
                         editRowName);
INSTANTIATE_TEST_SUITE_P(OtherMotions, WordCommandTest, testing::ValuesIn(otherMotions),
                         editRowName);

} // namespace
