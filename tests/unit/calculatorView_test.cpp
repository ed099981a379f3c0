/*
 * Checks how the calculator's line is shown: which attribute each byte gets, given what the
 * terminal can do, and which note stands beside the line. Attributes are turned into short strings
 * by describe, so that the tables stay readable and a failure prints something like "5B". Single
 * roles are tried against four kinds of terminal first, then whole lines go through
 * CalculatorView.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/calculatorView.h"
#include "dialogue/lineView.h"

namespace {

// An attribute as letters: its colour's number, then B bold, D dim,
// U underline, R reverse, S standout; "" for the terminal's own.
std::string describe(const Attribute& attribute) {
    std::string text;
    // The number comes first and the letters follow in a fixed order, so equal attributes give
    // equal strings: colour 1 with underline is "1U".
    if (attribute.colour != Attribute::ownColour) {
        text += std::to_string(attribute.colour);
    }
    text += attribute.bold ? "B" : "";
    text += attribute.dim ? "D" : "";
    text += attribute.underline ? "U" : "";
    text += attribute.reverse ? "R" : "";
    text += attribute.standout ? "S" : "";
    return text;
}

ShownAttributes everything(bool colour) {
    return {colour, true, true, true, true, true};
}

// vt100's: bold, underline, reverse and standout, no dim and no colour.
const ShownAttributes vt100{false, true, false, true, true, true};
// Standout alone, beside bold.
const ShownAttributes standoutOnly{false, true, false, false, false, true};

// One role and the attribute expected of it at each of four terminals: all abilities, all but
// colour, vt100 and standoutOnly.
struct RoleCase {
    const char* name;
    ByteView byte;
    std::string inColour;
    std::string withoutColour;
    std::string atVt100;
    std::string withStandoutOnly;
};

// Where an ability is lacking, another stands in: a parenthesis without partner goes from reverse
// to standout, and an unused byte from dim to underline, even at standoutOnly, which lists no
// underline. Roles told apart by colour alone become plain without it.
const std::vector<RoleCase> roleCases = {
    {"space", {ByteRole::space}, "", "", "", ""},
    {"numeral", {ByteRole::numeral}, "6", "", "", ""},
    {"operator", {ByteRole::operation}, "3", "", "", ""},
    {"left parenthesis", {ByteRole::leftParenthesis}, "5", "", "", ""},
    {"right parenthesis", {ByteRole::rightParenthesis}, "5", "", "", ""},
    {"token of no class", {ByteRole::ignored}, "1U", "S", "S", "S"},
    {"partner", {ByteRole::leftParenthesis, true}, "5B", "B", "B", "B"},
    {"right partner", {ByteRole::rightParenthesis, true}, "5B", "B", "B", "B"},
    {"no partner", {ByteRole::rightParenthesis, false, true}, "1R", "R", "R", "S"},
    {"unused", {ByteRole::unused}, "D", "D", "U", "U"},
};

TEST(CalculatorView, ShowsEachRoleAsTheTerminalCan) {
    for (const RoleCase& row : roleCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(attributeOf(row.byte, everything(true))), row.inColour);
        EXPECT_EQ(describe(attributeOf(row.byte, everything(false))), row.withoutColour);
        EXPECT_EQ(describe(attributeOf(row.byte, vt100)), row.atVt100);
        EXPECT_EQ(describe(attributeOf(row.byte, standoutOnly)), row.withStandoutOnly);
    }
}

// Unlike an unused byte, the note gets no underline in place of dim.
TEST(CalculatorView, ShowsTheNoteDimWhereTheTerminalHasDim) {
    EXPECT_EQ(describe(noteAttribute(everything(true))), "D");
    EXPECT_EQ(describe(noteAttribute(everything(false))), "D");
    EXPECT_EQ(describe(noteAttribute(vt100)), "");
}

// The view of whole lines: each byte's attribute, space-separated, and the
// note.
TEST(CalculatorView, GivesEveryByteOfTheLineItsAttributeAndTheTurnsNote) {
    // In "2^3" the 3 after the ignored ^ is ignored as well, which leaves 2. The parenthesis just
    // before the cursor decides what is marked: the cursor at 3 in "(1)" makes the left one bold,
    // and at 1 in "((2)" it shows the first as having no partner, though the value is still given.
    const struct {
        std::string line;
        std::size_t cursor;
        std::vector<std::string> attributes;
        std::string note;
    } cases[] = {
        {"2^3", 3, {"6", "1U", "1U"}, "= 2"},
        {"(1)", 3, {"5B", "6", "5"}, "= 1"},
        {"((2)", 1, {"1R", "5", "6", "5"}, "= 2"},
        {"", 0, {}, ""},
    };
    // One object serves all the rows, so a row also shows that nothing of the line before it
    // lingers.
    CalculatorView calculator;
    for (const auto& [line, cursor, attributes, note] : cases) {
        SCOPED_TRACE(line);
        EditedLineView view;
        calculator(line, cursor, everything(true), view);
        std::vector<std::string> described;
        for (const Attribute& attribute : view.attributes) {
            described.push_back(describe(attribute));
        }
        EXPECT_EQ(described, attributes);
        EXPECT_EQ(view.note, note);
    }
}

} // namespace
