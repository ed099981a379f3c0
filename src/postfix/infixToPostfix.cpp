#include <vector>

#include "base/outputLine.h"
#include "postfix/postfix.h"

int precedence(const Token& token, std::ostream& out) {
    if (isOperator(token)) {
        return token.front() == '+' || token.front() == '-' ? 1 : 2;
    }
    writeLine(out, "unknown op:", token, ". precedence level?? ");
    return 0;
}

void infixToPostfix(const TokenList& infix, TokenList& postfix, std::ostream& out) {
    postfix.clear();
    // Holds operators and "(" only, so that precedence is never asked about
    // anything else.
    std::vector<const Token*> stack;
    stack.reserve(infix.size());
    postfix.reserve(infix.size());
    for (const Token& token : infix) {
        if (isNumber(token)) {
            postfix.push_back(token);
        } else if (isOperator(token)) {
            const int strength = precedence(token, out);
            if (stack.empty() || isLeftParenthesis(*stack.back()) ||
                strength > precedence(*stack.back(), out)) {
                stack.push_back(&token);
                continue;
            }
            // Equal strength pops too, so that every operator groups from
            // left to right.
            while (!stack.empty() && isOperator(*stack.back()) &&
                   precedence(*stack.back(), out) >= strength) {
                postfix.push_back(*stack.back());
                stack.pop_back();
            }
            stack.push_back(&token);
        } else if (isLeftParenthesis(token)) {
            stack.push_back(&token);
        } else if (isRightParenthesis(token)) {
            while (!stack.empty() && !isLeftParenthesis(*stack.back())) {
                postfix.push_back(*stack.back());
                stack.pop_back();
            }
            // An unmatched ")" is dropped once the operators above it are out.
            if (!stack.empty()) {
                stack.pop_back();
            }
        }
    }
    while (!stack.empty()) {
        postfix.push_back(*stack.back());
        stack.pop_back();
    }
}
