#include <gtest/gtest.h>

#include <string>

#include "tokens/tokens.h"

namespace {

struct TokenizeCase {
    std::string line;
    TokenList expected;
};

TokenList tokensOf(const std::string& line) {
    TokenList tokens{"left over from an earlier call"};
    tokenize(line.c_str(), tokens);
    return tokens;
}

TEST(Tokenize, SplitsLinesIntoUnits) {
    const TokenizeCase cases[] = {
        // White space of every kind only separates.
        {"", {}},
        {" \t\r\v\f ", {}},
        {"  12   +   3  ", {"12", "+", "3"}},
        {"1\t+\r2\r", {"1", "+", "2"}},
        // Arithmetic.
        {"3+4*2", {"3", "+", "4", "*", "2"}},
        {"2*(3+4)-5/(6-1)",
         {"2", "*", "(", "3", "+", "4", ")", "-", "5", "/", "(", "6", "-", "1", ")"}},
        {"-3+4", {"-", "3", "+", "4"}},
        {"3 * -2", {"3", "*", "-", "2"}},
        // Runs of letters, digits and points are one unit, well-formed or not.
        {"3.5 .5 3.", {"3.5", ".5", "3."}},
        {"1.5.2+1..2", {"1.5.2", "+", "1..2"}},
        {"2x+a.b-1e5", {"2x", "+", "a.b", "-", "1e5"}},
        {"z+A-Z*a", {"z", "+", "A", "-", "Z", "*", "a"}}, // the ends of both alphabets
        // Punctuation that pairs with what follows, and what never does.
        {"a==b", {"a", "==", "b"}},
        {"x<=y&&z", {"x", "<=", "y", "&&", "z"}},
        {"a||b|c>=d>e", {"a", "||", "b", "|", "c", ">=", "d", ">", "e"}},
        {"===&&&", {"===", "&&&"}},
        {"<<", {"<", "<"}},
        {"1//2", {"1", "//", "2"}},
        {"--", {"-", "-"}},
        {"!=", {"!", "="}},
        {"!x", {"!", "x"}},
        {"{1;2}", {"{", "1", ";", "2", "}"}},
        {"f(a,b):c", {"f", "(", "a", ",", "b", ")", ":", "c"}},
        // Characters that never end a unit are glued to the next one.
        {"5%2", {"5", "%2"}},
        {"a_b", {"a", "_b"}},
        {"3^2", {"3", "^2"}},
        {"[1]", {"[1", "]"}},
        {"1 %", {"1", "%"}},
        {"\xe9"
         "3+\xff",
         {"\xe9"
          "3",
          "+", "\xff"}},
        {"\x80\xa0 1", {"\x80\xa0", "1"}},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(tokensOf(line), expected);
    }
}

TEST(Tokenize, KeepsQuotedTextTogether) {
    const TokenizeCase cases[] = {
        {"\"", {"\"\""}},
        {"ab\"", {"ab", "\"\""}},
        {"1 \"x y\" 2", {"1", "\"x y\"", "2"}},
        {"\"a\"\"b\"", {"\"a\"", "\"b\""}},
        {"\"a\"b", {"\"a\"", "b"}},
        {"\"unterminated 1+2", {"\"unterminated 1+2\""}},
        // White space inside quotes becomes spaces and is not collapsed.
        {"\"a\t  b\"", {"\"a   b\""}},
        // A quote after a glued character does not start a token of its own.
        {"%\"a b\"", {"%\"a", "b\""}},
        {"%\"a \"", {"%\"a", "\""}},
        {"%\"a \"b", {"%\"a", "\"b "}},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(tokensOf(line), expected);
    }
}

TEST(Tokenize, StopsAtTheFirstNul) {
    const char line[] = "a\0b";
    TokenList tokens;
    tokenize(line, tokens);
    EXPECT_EQ(tokens, TokenList{"a"});
}

TEST(Tokenize, HandlesLinesLongerThanTheSpacingHint) {
    // 150 one-character units need 300 characters of spaced text.
    std::string line;
    TokenList expected;
    for (int i = 0; i < 150; ++i) {
        line += i % 2 == 0 ? "(" : "+";
        expected.emplace_back(i % 2 == 0 ? "(" : "+");
    }
    EXPECT_EQ(tokensOf(line), expected);
}

} // namespace
