#ifndef INFIX_CALC_DIALOGUE_COMMAND_LINE_H
#define INFIX_CALC_DIALOGUE_COMMAND_LINE_H

#include <ostream>
#include <string_view>

#include "dialogue/failure.h"

// What the arguments ask for. The program takes at most one argument.
enum class Request {
    dialogue,      // no argument: the dialogue on standard input and output
    help,          // --help: a short usage on standard output
    version,       // --version: the name and the version on standard output
    wrongArgument, // anything else: the argument named on standard error
};

struct CommandLine {
    Request request;
    // For a wrong argument, the first one that is not taken.
    std::string_view wrongArgument;
};

// The request of the `count` arguments at `arguments`, the program's name
// first, as main(2) receives them.
CommandLine readCommandLine(int count, const char* const* arguments);

// Answers a request other than the dialogue; returns the exit status: 0
// for the help and the version, 2 for a wrong argument (one line on `err`
// naming it and pointing to --help), 1 when `out` cannot be written.
int answerCommandLine(const CommandLine& command, std::ostream& out, const OutputError& outputError,
                      std::ostream& err);

#endif
