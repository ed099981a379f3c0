// libFuzzer target: every line of the input goes through the whole per-line
// pipeline, and the whole input through the dialogue loop. Besides not
// crashing, what must hold for every input is checked, and a violation
// aborts so that the fuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "dialogue.h"
#include "postfix.h"
#include "tokens.h"

namespace {

// Unlike assert, this check stays active when NDEBUG is defined, and it names the broken rule on
// standard error before aborting.
void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

// Counts the lines of text that equal line in full; a longer line that merely contains it does not
// count. A last line without a newline is compared too, while a final newline adds no empty line
// after it: "a\n\nb" is split into "a", "" and "b", but "a\n" into "a" alone.
std::size_t countLines(const std::string& text, std::string_view line) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Without this, npos + 1 would wrap to 0 and the loop would start over for ever.
        if (end == std::string::npos) {
            end = text.size();
        }
        if (std::string_view(text).substr(start, end - start) == line) {
            ++count;
        }
        start = end + 1;
    }
    return count;
}

void checkLine(const std::string& line) {
    TokenList infix;
    tokenize(line.c_str(), infix);
    TokenList numerals;
    for (const Token& token : infix) {
        require(!token.empty(), "every token is non-empty");
        // Calling front() relies on the check above having ruled out an empty token.
        require(token.find(' ') == Token::npos || token.front() == '"',
                "a token holds a space only if it begins with a double quote");
        if (isNumber(token)) {
            numerals.push_back(token);
        }
    }

    std::ostringstream listing;
    printTokens(infix, listing);

    TokenList postfix;
    infixToPostfix(infix, postfix);
    TokenList postfixNumerals;
    for (const Token& token : postfix) {
        require(isNumber(token) || isOperator(token) || isLeftParenthesis(token),
                "the postfix list holds only numerals, operators and \"(\"");
        if (isNumber(token)) {
            postfixNumerals.push_back(token);
        }
    }
    // Comparing whole lists catches a numeral lost, repeated or moved: 3+4*2 must still give 3, 4,
    // 2 after conversion.
    require(postfixNumerals == numerals, "the numerals keep their order");
    printTokens(postfix, listing);

    std::ostringstream diagnostics;
    double value = 0;
    const bool valid = evaluatePostfix(postfix, value, diagnostics);
    const std::string said = diagnostics.str();
    if (valid) {
        require(said.empty(), "a valid list prints no diagnostic");
    } else {
        // The comparison is with the entire output, so both messages together, or one printed
        // twice, also fail.
        require(said == "Missing operand(s). Not a valid postfix expression.\n" ||
                    said == "Missing operator(s). Not a valid postfix expression.\n",
                "an invalid list prints exactly one diagnostic");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::size_t turns = 0;
    std::size_t start = 0;
    // Splits as countLines does, so an empty line is a turn as well: "1+2\n\n3" makes three.
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) {
            end = input.size();
        }
        checkLine(input.substr(start, end - start));
        ++turns;
        start = end + 1;
    }

    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    require(runDialogue(in, out, err) == 0, "the dialogue ends with status 0");
    require(err.str().empty(), "the dialogue prints nothing on the error stream");
    // Each turn must print two rules of 42 asterisks, so three turns need six and an empty input
    // none.
    require(countLines(out.str(), std::string(42, '*')) == 2 * turns,
            "the dialogue prints one result block per line");
    return 0;
}
