/*
 * Checks that the four token predicates never overlap on a table of sample tokens. The test hands
 * every row's token to classOf, which puts it to all four predicates, reports a second yes as a
 * failure, and reduces the answers to one TokenClass to compare with the row.
 */
#include <gtest/gtest.h>

#include <string>

#include "tokens/tokens.h"

namespace {

enum class TokenClass { none, number, op, left, right };

TokenClass classOf(const Token& token) {
    // Index i means the same class in `answers` and in `classes`, so both lists must keep one
    // order.
    const bool answers[] = {isNumber(token), isOperator(token), isLeftParenthesis(token),
                            isRightParenthesis(token)};
    int count = 0;
    TokenClass found = TokenClass::none;
    const TokenClass classes[] = {TokenClass::number, TokenClass::op, TokenClass::left,
                                  TokenClass::right};
    for (int i = 0; i < 4; ++i) {
        if (answers[i]) {
            ++count;
            // With two yeses the later class wins here; the count, not this value, shows the
            // overlap. With no yes `none` stays, as for "1.5.2".
            found = classes[i];
        }
    }
    EXPECT_LE(count, 1) << "a token is in at most one class";
    return found;
}

TEST(Classify, GivesEachTokenAtMostOneClass) {
    const struct {
        Token token;
        TokenClass expected;
    } cases[] = {
        {"0", TokenClass::number},   {"42", TokenClass::number},     {"3.5", TokenClass::number},
        {"3.", TokenClass::number},  {".5", TokenClass::number},     {"007", TokenClass::number},
        {".", TokenClass::none},     {"1.5.2", TokenClass::none},    {"1..2", TokenClass::none},
        {"1e5", TokenClass::none},   {"2x", TokenClass::none},       {"-3", TokenClass::none},
        {"3\xb2", TokenClass::none}, {"\xd9\xa3", TokenClass::none}, {"\"3\"", TokenClass::none},
        {"+", TokenClass::op},       {"-", TokenClass::op},          {"*", TokenClass::op},
        {"/", TokenClass::op},       {"++", TokenClass::none},       {"+-", TokenClass::none},
        {"**", TokenClass::none},    {"//", TokenClass::none},       {"=", TokenClass::none},
        {"(", TokenClass::left},     {")", TokenClass::right},       {"((", TokenClass::none},
        {"{", TokenClass::none},     {"}", TokenClass::none},        {"[", TokenClass::none},
        {"]", TokenClass::none},
    };
    for (const auto& [token, expected] : cases) {
        SCOPED_TRACE(token);
        EXPECT_EQ(classOf(token), expected);
    }
}

} // namespace
