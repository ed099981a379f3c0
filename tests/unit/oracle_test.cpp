// The pipeline against an evaluator of its own: a recursive-descent parser
// of the calculator's language that shares nothing with the program (its
// numerals are read by the C library's strtod, which rounds to nearest too),
// on thousands of generated expressions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "dialogue/dialogue.h"
#include "postfix/postfix.h"
#include "tokens/tokens.h"

namespace {

// expression := term (("+" | "-") term)*
// term       := factor (("*" | "/") factor)*
// factor     := numeral | "(" expression ")"
// White space (space and tab) may stand between any two of them.
struct Parser {
    // Held by reference, so the string must outlive the parser.
    const std::string& text;
    // Index of the next unread character. It only moves forward: each character is read once, with
    // no backtracking.
    std::size_t at = 0;

    void skipBlanks() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
    }

    // Leaves `at` on the character it returns, so a caller takes that character with a plain ++at.
    // The '\0' at the end of the text matches no operator and so ends the loops in term() and
    // expression().
    char peek() {
        skipBlanks();
        return at < text.size() ? text[at] : '\0';
    }

    double factor() {
        if (peek() == '(') {
            ++at;
            const double value = expression();
            // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function
            // that returns void.
            EXPECT_EQ(peek(), ')');
            ++at;
            return value;
        }
        // The peek() above has already skipped the blanks, so the numeral starts right here.
        const std::size_t start = at;
        while (at < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[at])) != 0 || text[at] == '.')) {
            ++at;
        }
        // Converts only the characters scanned above, so strtod cannot read on into what follows
        // the numeral.
        return std::strtod(text.substr(start, at - start).c_str(), nullptr);
    }

    double term() {
        double value = factor();
        // Folding into `value` as it goes groups from the left: 12/4/3 is (12/4)/3 = 1, not
        // 12/(4/3) = 9. expression() does the same one level up, and calling term() for its
        // operands is what makes * and / bind tighter.
        for (char op = peek(); op == '*' || op == '/'; op = peek()) {
            ++at;
            const double right = factor();
            value = op == '*' ? value * right : value / right;
        }
        return value;
    }

    double expression() {
        double value = term();
        for (char op = peek(); op == '+' || op == '-'; op = peek()) {
            ++at;
            const double right = term();
            value = op == '+' ? value + right : value - right;
        }
        return value;
    }
};

double oracleValue(const std::string& text) {
    Parser parser{text};
    const double value = parser.expression();
    // expression() stops at the first character it cannot use, such as a stray ")", so the end of
    // the text has to be checked separately.
    EXPECT_EQ(parser.peek(), '\0') << "the generator wrote more than an expression";
    return value;
}

struct Generator {
    std::mt19937_64 random;

    // A number from 0 to n - 1; n must not be zero.
    std::size_t below(std::size_t n) {
        return static_cast<std::size_t>(random() % n);
    }

    std::string digits(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            text += static_cast<char>('0' + below(10));
        }
        return text;
    }

    // Numerals in all their spellings: 3, 3., .5, 3.25, 007, long runs.
    std::string numeral() {
        // Cases 5 and 6 both reach the default, so short whole numbers come up twice as often as
        // any other spelling.
        switch (below(7)) {
        case 0:
            return digits(1 + below(3)) + ".";
        case 1:
            return "." + digits(1 + below(4));
        case 2:
            return digits(1 + below(3)) + "." + digits(1 + below(4));
        case 3:
            return "00" + digits(1 + below(2));
        case 4:
            // From 16 to 35 digits, mostly more than a double holds exactly, so both sides have to
            // round alike.
            return digits(16 + below(20));
        default:
            return digits(1 + below(4));
        }
    }

    std::string blanks() {
        // Half of the draws give no blank at all.
        switch (below(6)) {
        case 0:
            return " ";
        case 1:
            return "\t";
        case 2:
            return "   ";
        default:
            return "";
        }
    }

    std::string expression(int depth) {
        // Depth bounds the recursion: a call with depth d writes at most 2^d numerals. One call in
        // three stops early, so shapes are uneven.
        if (depth == 0 || below(3) == 0) {
            return blanks() + numeral() + blanks();
        }
        // The halves are joined without parentheses of their own, so the text need not group the
        // way it was built: "1+2" and "3" joined by * read 1+2*3, which is 7 and not 9. That is
        // why the expected value comes from parsing the finished text.
        std::string text = expression(depth - 1) + "+-*/"[below(4)] + expression(depth - 1);
        if (below(3) == 0) {
            text = blanks() + "(" + text + ")" + blanks();
        }
        return text;
    }
};

// Compares bits, so a difference in the last place or between 0 and -0 counts. NaNs are equal
// whatever their bits, since 0/0 may give either sign.
bool sameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Six significant digits, a sign and an exponent take at most 13 characters, as in -1.23457e+308,
// so the buffer cannot cut a value short.
std::string printfG(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool evaluateLine(const std::string& line, double& value, std::string& diagnostic) {
    TokenList infix;
    TokenList postfix;
    tokenize(line.c_str(), infix);
    infixToPostfix(infix, postfix);
    std::ostringstream out;
    const bool valid = evaluatePostfix(postfix, value, out);
    diagnostic = out.str();
    return valid;
}

TEST(Oracle, WellFormedExpressionsGetTheIndependentValue) {
    Generator generate{std::mt19937_64(20261222)};
    int dialogues = 0;
    for (int i = 0; i < 5000; ++i) {
        // Depths run from 1 to 6 in turn, which gives lines of up to 64 numerals.
        const std::string line = generate.expression(1 + static_cast<int>(i % 6));
        SCOPED_TRACE(line);
        const double expected = oracleValue(line);
        double value = 0;
        std::string diagnostic;
        ASSERT_TRUE(evaluateLine(line, value, diagnostic)) << diagnostic;
        ASSERT_TRUE(sameDouble(value, expected)) << value << " against " << expected;

        // Longer lines are checked by the direct calls above alone. The count at the end makes
        // sure that more than half of the lines went through the dialogue too.
        if (line.size() <= 119) {
            ++dialogues;
            std::istringstream in(line + "\n");
            std::ostringstream out;
            std::ostringstream err;
            ASSERT_EQ(runDialogue(in, out, err), 0);
            const std::string valueLine =
                "\nThe value of the expression is " + printfG(expected) + "\n";
            ASSERT_NE(out.str().find(valueLine), std::string::npos) << out.str();
        }
    }
    EXPECT_GT(dialogues, 2500);
}

TEST(Oracle, IllFormedExpressionsFailWithOneDiagnostic) {
    Generator generate{std::mt19937_64(7)};
    const std::string operand = "Missing operand(s). Not a valid postfix expression.\n";
    const std::string operators = "Missing operator(s). Not a valid postfix expression.\n";
    for (int i = 0; i < 5000; ++i) {
        std::string line = generate.expression(1 + i % 5);
        const std::string original = line;
        // The search starts at a random place and does not wrap round, so it may find nothing even
        // in a line that has operators. Such rounds are skipped below.
        const std::size_t op = line.find_first_of("+-*/", generate.below(line.size()));
        const std::size_t digit = line.find_first_of("0123456789", generate.below(line.size()));
        // Looks back from the digit to the character before its numeral. In "12+34" with the digit
        // at 4, that is the "+" at 2, so the numeral begins at 3. No such character means that the
        // numeral opens the line.
        std::size_t start =
            digit == std::string::npos ? 0 : line.find_last_not_of("0123456789.", digit);
        start = start == std::string::npos ? 0 : start + 1; // where that numeral begins
        switch (i % 3) {
        case 0:
            // A doubled operator.
            if (op == std::string::npos) {
                continue;
            }
            // 3+4 becomes 3++4, which has one operator more than its operands can feed.
            line.insert(op, 1, line[op]);
            break;
        case 1: {
            // A dropped operand: a whole numeral goes.
            if (digit == std::string::npos) {
                continue;
            }
            // The end is sought from the digit but the erasing begins at `start`, so no part of
            // the numeral is left to serve as an operand. A line that was a single numeral is left
            // with no operand and no operator.
            const std::size_t end = line.find_first_not_of("0123456789.", digit);
            line.erase(start, end == std::string::npos ? std::string::npos : end - start);
            break;
        }
        default:
            // A stray name of its own is skipped and changes nothing; glued
            // to a numeral it takes the numeral with it.
            if (digit == std::string::npos) {
                continue;
            }
            line.insert(start, i % 2 == 0 ? " x " : "x");
            break;
        }
        SCOPED_TRACE(line);
        // A marker: the check below that it is still -1 shows that a failed evaluation does not
        // write the value.
        double value = -1;
        std::string diagnostic;
        const bool valid = evaluateLine(line, value, diagnostic);
        // The rounds with a separate name. The oracle reads the line as it was before the
        // insertion, because its grammar has no names.
        if (i % 3 == 2 && i % 2 == 0) {
            ASSERT_TRUE(valid) << diagnostic;
            ASSERT_TRUE(sameDouble(value, oracleValue(original)));
        } else {
            ASSERT_FALSE(valid);
            ASSERT_EQ(value, -1);
            // Comparing the whole text also rules out a second diagnostic after the first.
            ASSERT_TRUE(diagnostic == operand || diagnostic == operators) << diagnostic;
        }
    }
}

} // namespace
