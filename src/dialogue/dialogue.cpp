#include "dialogue.h"

#include <limits>
#include <string_view>

#include "postfix.h"
#include "text.h"
#include "tokens.h"

ReadResult readLine(std::istream& in, LineBuffer& buffer) {
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.bad()) {
        return ReadResult::readError;
    }
    if (!in.fail()) {
        // A last line without a newline is a line like any other.
        return ReadResult::line;
    }
    if (in.eof()) {
        return ReadResult::endOfInput;
    }
    // The buffer is full and the line goes on.
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return in.bad() ? ReadResult::readError : ReadResult::longLine;
}

namespace {

constexpr std::string_view resultRule = "******************************************\n";

// The lines that a turn prints for one input line, after it has been read.
void processLine(const char* line, std::ostream& out) {
    TokenList infix;
    TokenList postfix;
    double value = 0.0;

    tokenize(line, infix);
    writeFixedLine(out, "\n");
    writeFixedLine(out, "\n");
    writeFixedLine(out, "Tokens of the infix expression\n");
    printTokens(infix, out);

    infixToPostfix(infix, postfix);
    writeFixedLine(out, "\n");
    writeFixedLine(out, "\n");
    writeFixedLine(out, "Tokens of the corresponding postfix expression\n");
    printTokens(postfix, out);

    const bool valid = evaluatePostfix(postfix, value, out);
    writeFixedLine(out, "\n");
    writeFixedLine(out, "\n");
    writeFixedLine(out, resultRule);
    if (valid) {
        NumberText number;
        writeLine(out, "The value of the expression is ", formatNumber(value, number));
    } else {
        writeFixedLine(out, "An invalid expression!! \n");
    }
    writeFixedLine(out, resultRule);
    writeFixedLine(out, "\n");
}

int outputFailed(std::ostream& err) {
    err << "infix-calc: standard output could not be written" << std::endl;
    return 1;
}

} // namespace

int runDialogue(const LineSource& source, std::ostream& out, std::ostream& err) {
    LineBuffer line{};
    while (true) {
        writeFixedLine(out, "\n");
        writeFixedLine(out, "\n");
        writeFixedLine(out, "Give me an infix arithmetic expression:\n");
        switch (source(line)) {
        case ReadResult::endOfInput:
            return out ? 0 : outputFailed(err);
        case ReadResult::readError:
            err << "infix-calc: standard input could not be read" << std::endl;
            return 1;
        case ReadResult::longLine:
            writeFixedLine(
                out,
                "The input line is longer than 119 characters: only the first 119 are used.\n");
            break;
        case ReadResult::line:
            break;
        }
        processLine(line.data(), out);
        if (!out) {
            return outputFailed(err);
        }
    }
}

LineSource streamLines(std::istream& in) {
    return [&in](LineBuffer& buffer) { return readLine(in, buffer); };
}

int runDialogue(std::istream& in, std::ostream& out, std::ostream& err) {
    return runDialogue(streamLines(in), out, err);
}
