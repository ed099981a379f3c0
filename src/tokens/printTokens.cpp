#include "base/numberText.h"
#include "base/numeralValue.h"
#include "base/outputLine.h"
#include "tokens/tokens.h"

namespace {

// The printed value of a numeral. A whole number of up to 6 digits without
// leading zeros prints as its own text, and most numerals are such.
std::string_view valueText(const Token& numeral, NumberText& buffer) {
    const bool plain = !numeral.empty() && numeral.size() <= 6 &&
                       (numeral.front() != '0' || numeral.size() == 1) &&
                       numeral.find('.') == Token::npos;
    return plain ? std::string_view(numeral) : formatNumber(numeralValue(numeral), buffer);
}

} // namespace

void printTokens(const TokenList& tokens, std::ostream& out) {
    writeLine(out, "***************************************************");
    writeLine(out, "The tokens of the arithmetic expression are:");
    NumberText index;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        writeLine(out, "[Token ", formatIndex(i, index), "]=", tokens[i]);
    }
    writeLine(out);
    writeLine(out, "Check the tokens one by one:");
    NumberText value;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        // Tokens of no class were listed above and get no line here.
        if (isNumber(token)) {
            writeLine(out, "Numerical constant:\t [Token ", formatIndex(i, index), "]=", token,
                      "\t numerical value =", valueText(token, value));
        } else if (isOperator(token)) {
            writeLine(out, "Numerical operator:\t [Token ", formatIndex(i, index), "]=", token);
        } else if (isLeftParenthesis(token)) {
            writeLine(out, "Left parenthesis:\t [Token ", formatIndex(i, index), "]=", token);
        } else if (isRightParenthesis(token)) {
            writeLine(out, "Right parenthesis:\t [Token ", formatIndex(i, index), "]=", token);
        }
    }
}
