// libFuzzer target: every line of the input goes through the whole per-line
// pipeline, and the whole input through the dialogue loop. Besides not
// crashing, what must hold for every input is checked, and a violation
// aborts so that the fuzzer keeps the input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/dialogue.h"
#include "postfix/postfix.h"
#include "tokens/tokens.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

// The lines of a text as the dialogue reads them: split at each newline, with
// a last line that has none counted too.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void checkLine(const std::string& line) {
    TokenList infix;
    tokenize(line.c_str(), infix);
    TokenList numerals;
    for (const Token& token : infix) {
        require(!token.empty(), "every token is non-empty");
        require(token.find(' ') == Token::npos || token.front() == '"',
                "a token holds a space only if it begins with a double quote");
        if (isNumber(token)) {
            numerals.push_back(token);
        }
    }

    std::ostringstream listing;
    printTokens(infix, listing);

    TokenList postfix;
    infixToPostfix(infix, postfix, listing);
    TokenList postfixNumerals;
    for (const Token& token : postfix) {
        require(isNumber(token) || isOperator(token) || isLeftParenthesis(token),
                "the postfix list holds only numerals, operators and \"(\"");
        if (isNumber(token)) {
            postfixNumerals.push_back(token);
        }
    }
    require(postfixNumerals == numerals, "the numerals keep their order");
    printTokens(postfix, listing);

    std::ostringstream diagnostics;
    double value = 0;
    const bool valid = evaluatePostfix(postfix, value, diagnostics);
    const std::string said = diagnostics.str();
    if (valid) {
        require(said.empty(), "a valid list prints no diagnostic");
    } else {
        require(said == "Missing operand(s). Not a valid postfix expression.\n" ||
                    said == "Missing operator(s). Not a valid postfix expression.\n",
                "an invalid list prints exactly one diagnostic");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string_view> lines = linesOf(input);
    for (const std::string_view line : lines) {
        checkLine(std::string(line));
    }

    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    require(runDialogue(in, out, err) == 0, "the dialogue ends with status 0");
    require(err.str().empty(), "the dialogue prints nothing on the error stream");
    const std::string printed = out.str();
    const std::vector<std::string_view> printedLines = linesOf(printed);
    const auto rules = std::count(printedLines.begin(), printedLines.end(), std::string(42, '*'));
    require(static_cast<std::size_t>(rules) == 2 * lines.size(),
            "the dialogue prints one result block per line");
    return 0;
}
