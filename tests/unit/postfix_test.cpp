/*
 * Checks the two halves of the calculation separately: rewriting infix tokens into postfix order,
 * and computing a value from a postfix list. The rewriting tests start from text, which is
 * tokenized first, while the evaluation tests are given lists written by hand, so a fault in the
 * rewriting cannot hide one in the evaluation. Malformed input passes through the rewriting
 * silently and is reported by the evaluation. Diagnostics go to a string stream and are compared
 * in full.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "postfix/postfix.h"
#include "tokens/tokens.h"

namespace {

TokenList postfixOf(const std::string& line) {
    TokenList infix;
    tokenize(line.c_str(), infix);
    // Starts with a token in it, so every case also checks that infixToPostfix discards what the
    // list held before.
    TokenList postfix{"left over from an earlier call"};
    infixToPostfix(infix, postfix);
    return postfix;
}

TEST(InfixToPostfix, OrdersByPrecedenceAndGroupsFromTheLeft) {
    // An operator is written out once one of equal or lower rank follows: in 8-3-2 the second
    // minus releases the first, giving (8-3)-2. A "(" that is never closed comes out as a token at
    // the end, and a ")" without a partner disappears.
    const struct {
        std::string line;
        TokenList expected;
    } cases[] = {
        {"", {}},
        {"42", {"42"}},
        {"3+4*2", {"3", "4", "2", "*", "+"}},
        {"3*4+2", {"3", "4", "*", "2", "+"}},
        {"8-3-2", {"8", "3", "-", "2", "-"}},
        {"12/4/3", {"12", "4", "/", "3", "/"}},
        {"2*3/4*5", {"2", "3", "*", "4", "/", "5", "*"}},
        {"1-2*3+4", {"1", "2", "3", "*", "-", "4", "+"}},
        {"(1+2)*3", {"1", "2", "+", "3", "*"}},
        {"2*(3+4)-5/(6-1)", {"2", "3", "4", "+", "*", "5", "6", "1", "-", "/", "-"}},
        {"((2))", {"2"}},
        {"8-(3-(2-1))", {"8", "3", "2", "1", "-", "-", "-"}},
        // Malformed input is rewritten without complaint.
        {"(3+4", {"3", "4", "+", "("}},
        {"3)", {"3"}},
        {")", {}},
        {"3+4)*2", {"3", "4", "+", "2", "*"}},
        {"-3+4", {"3", "-", "4", "+"}},
        {"1 2", {"1", "2"}},
        {"++", {"+", "+"}},
        {"+ -", {"+", "-"}},
        // Tokens of no class are skipped.
        {"2x+1", {"1", "+"}},
        {"a == b ; \"3\" {1}", {"1"}},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(postfixOf(line), expected);
    }
}

TEST(Precedence, RanksOperatorsAndReportsAnythingElse) {
    std::ostringstream out;
    EXPECT_EQ(precedence("+", out), 1);
    EXPECT_EQ(precedence("-", out), 1);
    EXPECT_EQ(precedence("*", out), 2);
    EXPECT_EQ(precedence("/", out), 2);
    // Still empty after four operators, so the message checked below comes from the "(" alone.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(precedence("(", out), 0);
    EXPECT_EQ(out.str(), "unknown op:(. precedence level?? \n");
}

TEST(InfixToPostfix, NeverAsksThePrecedenceOfAParenthesis) {
    // It would report an unknown operator on `out`.
    std::ostringstream out;
    TokenList postfix;
    // The last "(" is never closed and lies above the "-" when the input ends, so it comes out
    // before it.
    infixToPostfix({"(", "1", "+", "(", "2", "*", "3", ")", ")", "-", "("}, postfix, out);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(postfix, (TokenList{"1", "2", "3", "*", "+", "(", "-"}));
}

const std::string missingOperand = "Missing operand(s). Not a valid postfix expression.\n";
const std::string missingOperator = "Missing operator(s). Not a valid postfix expression.\n";

TEST(EvaluatePostfix, ComputesTheValueOfAValidList) {
    // Parentheses and tokens of no class are passed over, so 3 4 + ( is still 7. Division by zero
    // is a valid result, an infinity with the sign of the dividend: 0 - 7 over 0 gives minus
    // infinity.
    const struct {
        TokenList postfix;
        double expected;
    } cases[] = {
        {{"3", "4", "2", "*", "+"}, 11},
        {{"1", "2", "+", "3", "*"}, 9},
        {{"8", "3", "-", "2", "-"}, 3},
        {{"12", "4", "/", "3", "/"}, 1},
        {{"2", "3", "4", "+", "*", "5", "6", "1", "-", "/", "-"}, 13},
        {{"7", "2", "-"}, 5},
        {{"7", "2", "/"}, 3.5},
        {{"1", "3", "/"}, 1.0 / 3.0},
        {{"0.1", "0.2", "+"}, 0.1 + 0.2},
        {{"3.", ".5", "*"}, 1.5},
        {{"123456789"}, 123456789},
        {{"3", "4", "+", "("}, 7},
        {{"(", "5", ")", "x"}, 5},
        {{"7", "0", "/"}, std::numeric_limits<double>::infinity()},
        {{"7", "0", "-", "0", "/"}, std::numeric_limits<double>::infinity()},
        {{"0", "7", "-", "0", "/"}, -std::numeric_limits<double>::infinity()},
    };
    for (const auto& [postfix, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(postfix));
        std::ostringstream out;
        // No case expects -1, so a value that was never written fails the comparison.
        double value = -1;
        EXPECT_TRUE(evaluatePostfix(postfix, value, out));
        // Exact equality on purpose: 0.1 + 0.2 has to be the same double that the compiler
        // computes here.
        EXPECT_EQ(value, expected);
        EXPECT_EQ(out.str(), "");
    }
}

TEST(EvaluatePostfix, ZeroOverZeroSucceedsWithNaN) {
    std::ostringstream out;
    double value = 0;
    EXPECT_TRUE(evaluatePostfix({"0", "0", "/"}, value, out));
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(value));
}

TEST(EvaluatePostfix, SaysWhatIsMissingAndLeavesTheValueAlone) {
    // An operand is missing when an operator finds fewer than two values; an operator is missing
    // when the list ends with anything but one value. So 1 2 + 3 ends with two values, 3 and 3,
    // and the empty list with none, and both give the same message.
    const struct {
        TokenList postfix;
        std::string diagnostic;
    } cases[] = {
        {{}, missingOperator},
        {{"1", "2"}, missingOperator},
        {{"("}, missingOperator},
        {{"3", "-", "4", "+"}, missingOperand},
        {{"1", "+"}, missingOperand},
        {{"+"}, missingOperand},
        // The first missing operand ends the evaluation.
        {{"1", "+", "+", "2", "3"}, missingOperand},
        {{"1", "2", "+", "3"}, missingOperator},
    };
    for (const auto& [postfix, diagnostic] : cases) {
        SCOPED_TRACE(testing::PrintToString(postfix));
        std::ostringstream out;
        double value = -1;
        EXPECT_FALSE(evaluatePostfix(postfix, value, out));
        EXPECT_EQ(value, -1);
        EXPECT_EQ(out.str(), diagnostic);
    }
}

} // namespace
