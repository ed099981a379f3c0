#include "tokens.h"

bool isNumber(const Token& token) {
    if (token == ".") {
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
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool isOperator(const Token& token) {
    return token == "+" || token == "-" || token == "*" || token == "/";
}

bool isLeftParenthesis(const Token& token) {
    return token == "(";
}

bool isRightParenthesis(const Token& token) {
    return token == ")";
}
