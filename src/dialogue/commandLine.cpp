/*
 * Sorts the program's arguments into a request and answers those other than the dialogue.
 * readCommandLine only classifies and prints nothing; answerCommandLine takes its result, prints
 * to the output or the error stream and turns the outcome into an exit status. A wrong argument
 * travels between them as a view of the caller's argument text, which must outlive the
 * CommandLine.
 */
#include "dialogue/commandLine.h"

#include <algorithm>
#include <string>

#include "base/characterClass.h"
#include "base/outputLine.h"

namespace {

constexpr std::string_view helpOption = "--help";
constexpr std::string_view versionOption = "--version";

// The help, as one piece: one write.
constexpr std::string_view usage =
    "Usage: infix-calc [--help | --version]\n"
    "\n"
    "A calculator that shows its working. It reads arithmetic expressions from\n"
    "standard input, one a line (numerals, + - * / and parentheses), and for\n"
    "each lists the tokens, rewrites it in postfix order and prints its value.\n"
    "\n"
    "End it with Ctrl-D on an empty line at a terminal; through a pipe or a\n"
    "file it ends at the end of the input.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The manual: man infix-calc";

// A control character would break the one line that names the argument:
// it is shown as '?', as ls(1) shows one in a name.
std::string shownArgument(std::string_view argument) {
    std::string shown(argument);
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); },
        '?');
    return shown;
}

} // namespace

CommandLine readCommandLine(int count, const char* const* arguments) {
    // This also covers a count of 0, so that arguments[1] is read only when the count includes it.
    if (count < 2) {
        return {Request::dialogue, {}};
    }
    const std::string_view first = arguments[1];
    if (first != helpOption && first != versionOption) {
        return {Request::wrongArgument, first};
    }
    // For '--help --version' the argument named is '--version', since the first one was acceptable
    // by itself.
    if (count > 2) {
        return {Request::wrongArgument, arguments[2]};
    }
    return {first == helpOption ? Request::help : Request::version, {}};
}

int answerCommandLine(const CommandLine& command, std::ostream& out, const OutputError& outputError,
                      std::ostream& err) {
    switch (command.request) {
    case Request::help:
        writeLine(out, usage);
        break;
    case Request::version:
        writeLine(out, "infix-calc ", INFIX_CALC_VERSION);
        break;
    case Request::wrongArgument:
        writeLine(err, "infix-calc: unknown argument '", shownArgument(command.wrongArgument),
                  "'; try 'infix-calc --help'");
        return 2;
    case Request::dialogue:
        break;
    }
    // writeLine has flushed by now, so a failed write already shows in the state of `out`.
    return out ? 0 : outputFailure(err, outputError);
}
