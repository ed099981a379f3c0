/*
 * Compares the complete text that printTokens writes with the expected text, character by
 * character, including tabs and blank lines. That text has two parts: a plain list of the tokens,
 * then a second pass that names the class of each token that has one and adds the value of
 * numerals. The token lists are built by hand, so they can hold tokens that no input line would
 * produce.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tokens/tokens.h"

namespace {

// Opens every listing, even that of an empty list, so each expected text below starts with it.
const std::string header = "***************************************************\n"
                           "The tokens of the arithmetic expression are:\n";

std::string listingOf(const TokenList& tokens) {
    std::ostringstream out;
    printTokens(tokens, out);
    return out.str();
}

TEST(PrintTokens, ListsEveryTokenThenTheClassOfEach) {
    EXPECT_EQ(listingOf({"3", "+", "4"}),
              header + "[Token 0]=3\n"
                       "[Token 1]=+\n"
                       "[Token 2]=4\n"
                       "\n"
                       "Check the tokens one by one:\n"
                       "Numerical constant:\t [Token 0]=3\t numerical value =3\n"
                       "Numerical operator:\t [Token 1]=+\n"
                       "Numerical constant:\t [Token 2]=4\t numerical value =4\n");
}

// "2x" and "==" appear in the first part only. The second part therefore goes from token 0 to
// token 2, which keeps its numbers in step with the first.
TEST(PrintTokens, ShowsParenthesesAndSkipsTokensOfNoClass) {
    // Indices count every token, those of no class too.
    EXPECT_EQ(listingOf({"(", "2x", "+", "1", ")", "=="}),
              header + "[Token 0]=(\n"
                       "[Token 1]=2x\n"
                       "[Token 2]=+\n"
                       "[Token 3]=1\n"
                       "[Token 4]=)\n"
                       "[Token 5]===\n"
                       "\n"
                       "Check the tokens one by one:\n"
                       "Left parenthesis:\t [Token 0]=(\n"
                       "Numerical operator:\t [Token 2]=+\n"
                       "Numerical constant:\t [Token 3]=1\t numerical value =1\n"
                       "Right parenthesis:\t [Token 4]=)\n");
}

TEST(PrintTokens, EndsAfterTheCheckHeadingWhenNothingHasAClass) {
    EXPECT_EQ(listingOf({}), header + "\nCheck the tokens one by one:\n");
    // In "[Token 1]===" the first "=" is the separator and the other two are the token.
    EXPECT_EQ(listingOf({"a", "==", "b"}),
              header + "[Token 0]=a\n[Token 1]===\n[Token 2]=b\n\nCheck the tokens one by one:\n");
}

TEST(PrintTokens, PrintsTheValueOfANumeralInGeneralNotation) {
    // The values have at most six significant digits, without trailing zeros, and take an exponent
    // from a million up or below 0.0001. The rounding comes first: 999999.4 becomes 999999, but
    // 999999.5 rounds up to a million and is shown as 1e+06. A numeral too small for a double is
    // shown as 0 and one too large as inf.
    const struct {
        Token numeral;
        std::string value;
    } cases[] = {
        {"3.", "3"},
        {".50", "0.5"},
        {"007", "7"},
        {"05", "5"}, // short, whole, and still not its own text
        {"1234567", "1.23457e+06"},
        {"0", "0"},
        {"0.000", "0"},
        {"", "0"}, // no line gives an empty token, but it would be a numeral
        {"3.14159265", "3.14159"},
        {"123456", "123456"},
        {"999999.4", "999999"},
        {"999999.5", "1e+06"},
        {"123456789", "1.23457e+08"},
        {"0.0001", "0.0001"},
        {"0.00001234", "1.234e-05"},
        {"1" + std::string(118, '0'), "1e+118"},
        {"0." + std::string(400, '0') + "1", "0"},
        {std::string(400, '9'), "inf"},
    };
    for (const auto& [numeral, value] : cases) {
        SCOPED_TRACE(numeral);
        // The numeral appears twice as it was spelled, and only the last field shows the converted
        // value.
        EXPECT_EQ(listingOf({numeral}), header + "[Token 0]=" + numeral +
                                            "\n\nCheck the tokens one by one:\n"
                                            "Numerical constant:\t [Token 0]=" +
                                            numeral + "\t numerical value =" + value + "\n");
    }
}

TEST(PrintTokens, WritesLinesLongerThanItsLineBuffer) {
    // The quoted token has no class, so its length is tried in the first part only, while the
    // numeral goes through both. Its 300 ones are about 1.11111 times ten to the 299th, still
    // within the range of a double.
    const Token quoted = "\"" + std::string(300, 'q') + "\"";
    const Token numeral = std::string(300, '1');
    EXPECT_EQ(listingOf({quoted, numeral}), header + "[Token 0]=" + quoted +
                                                "\n[Token 1]=" + numeral +
                                                "\n\nCheck the tokens one by one:\n"
                                                "Numerical constant:\t [Token 1]=" +
                                                numeral + "\t numerical value =1.11111e+299\n");
}

} // namespace
