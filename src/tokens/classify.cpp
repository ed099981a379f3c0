#include "base/characterClass.h"
#include "tokens/tokens.h"

namespace {

bool isSingle(const Token& token, char c) {
    return token.size() == 1 && token.front() == c;
}

} // namespace

bool isNumber(const Token& token) {
    if (isSingle(token, '.')) {
        return false;
    }
    // Digits with at most one point, which may stand first, inside or last;
    // no sign and no exponent.
    bool seenPoint = false;
    for (const char c : token) {
        if (c == '.') {
            if (seenPoint) {
                return false;
            }
            seenPoint = true;
        } else if (!isDigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

bool isOperator(const Token& token) {
    return token.size() == 1 && (token.front() == '+' || token.front() == '-' ||
                                 token.front() == '*' || token.front() == '/');
}

bool isLeftParenthesis(const Token& token) {
    return isSingle(token, '(');
}

bool isRightParenthesis(const Token& token) {
    return isSingle(token, ')');
}
