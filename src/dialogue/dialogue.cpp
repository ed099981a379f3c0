/*
 * Runs the calculator's turn loop, in which each turn prompts, takes one line from the source and
 * prints what became of it. The line passes through two token lists that live for that turn only,
 * infix and then postfix, and the evaluation reads the second. The loop has no exit of its own: it
 * ends when the input ends, a read fails or `out` has failed, and that case decides the exit
 * status.
 */
#include "dialogue/dialogue.h"

#include <string_view>

#include "base/numberText.h"
#include "base/outputLine.h"
#include "dialogue/failure.h"
#include "lines/streamLines.h"
#include "postfix/postfix.h"
#include "tokens/tokens.h"

namespace {

constexpr std::string_view resultRule = "******************************************";

// The lines that a turn prints for one input line, after it has been read.
void processLine(const char* line, std::ostream& out) {
    TokenList infix;
    TokenList postfix;
    double value = 0.0;

    tokenize(line, infix);
    writeLine(out);
    writeLine(out);
    writeLine(out, "Tokens of the infix expression");
    printTokens(infix, out);

    infixToPostfix(infix, postfix, out);
    writeLine(out);
    writeLine(out);
    writeLine(out, "Tokens of the corresponding postfix expression");
    printTokens(postfix, out);

    // Evaluated before the rule is printed, so that a line about missing operands or operators
    // stands above the framed result. `value` may be shown only when this returns true.
    const bool valid = evaluatePostfix(postfix, value, out);
    writeLine(out);
    writeLine(out);
    writeLine(out, resultRule);
    if (valid) {
        NumberText number;
        writeLine(out, "The value of the expression is ", formatNumber(value, number));
    } else {
        writeLine(out, "An invalid expression!! ");
    }
    writeLine(out, resultRule);
    writeLine(out);
}

void writeLongLineNotice(std::ostream& out) {
    NumberText number;
    const std::string_view limit = formatIndex(maxLineLength, number);
    writeLine(out, "The input line is longer than ", limit, " characters: only the first ", limit,
              " are used.");
}

} // namespace

int runDialogue(const LineSource& source, std::ostream& out, const OutputError& outputError,
                std::ostream& err) {
    LineBuffer line{};
    while (true) {
        writeLine(out);
        writeLine(out);
        writeLine(out, promptLine);
        const LineRead read = source(line);
        switch (read.result) {
        case ReadResult::endOfInput:
            // `out` is tested here too, since the prompt was written after the check at the end of
            // the last turn.
            return out ? 0 : outputFailure(err, outputError);
        case ReadResult::readError:
            return reportFailure(err, "standard input could not be read", read.error);
        case ReadResult::longLine:
            // A long line is no failure: of 130 characters the first 119 still go on to
            // processLine.
            writeLongLineNotice(out);
            break;
        case ReadResult::line:
            break;
        }
        processLine(line.data(), out);
        if (!out) {
            return outputFailure(err, outputError);
        }
    }
}

int runDialogue(std::istream& in, std::ostream& out, std::ostream& err) {
    // With a constant 0 as the reason, an output failure is reported without a system message.
    return runDialogue(
        streamLines(in), out, [] { return 0; }, err);
}
