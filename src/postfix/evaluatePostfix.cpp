/*
 * Computes a postfix expression on a stack of doubles: a numeral is pushed, an operator replaces
 * the top two values with its result, and a complete expression leaves exactly one value.
 */
#include <vector>

#include "base/numeralValue.h"
#include "base/outputLine.h"
#include "postfix/postfix.h"

namespace {

double apply(char op, double left, double right) {
    switch (op) {
    case '+':
        return left + right;
    case '-':
        return left - right;
    case '*':
        return left * right;
    default:
        // Division by zero is IEEE division: an infinity, or NaN for 0/0.
        return left / right;
    }
}

} // namespace

bool evaluatePostfix(const TokenList& postfix, double& value, std::ostream& out) {
    std::vector<double> stack;
    stack.reserve(postfix.size());
    for (const Token& token : postfix) {
        if (isNumber(token)) {
            stack.push_back(numeralValue(token));
        } else if (isOperator(token)) {
            if (stack.size() < 2) {
                writeLine(out, "Missing operand(s). Not a valid postfix expression.");
                return false;
            }
            // The right operand was pushed last and comes off first: for "7 2 -" this takes 2,
            // then 7, and 5 replaces the 7.
            const double right = stack.back();
            stack.pop_back();
            const double left = stack.back();
            stack.back() = apply(token.front(), left, right);
        }
    }
    // "1 2" fails here with two values left, and a list without numerals or operators fails with
    // none.
    if (stack.size() != 1) {
        writeLine(out, "Missing operator(s). Not a valid postfix expression.");
        return false;
    }
    value = stack.back();
    return true;
}
