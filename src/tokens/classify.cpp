#include "tokens.h"

namespace {

bool isSingle(const Token& token, char c) {
    return token.size() == 1 && token.front() == c;
}

// A digit of the "C" locale: 0 to 9 and no byte from 128 on.
bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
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
