/*
 * Checks the program's command line in two steps: readCommandLine turns the arguments into a
 * request, and answerCommandLine writes the answer to that request and returns the exit status.
 * The second step is run through the helper answer, which puts string streams in place of standard
 * output and standard error. The tests can thus compare both texts and the status without starting
 * the program.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/commandLine.h"

namespace {

// The two options are taken only when spelled in full and alone. After one of them any second
// argument is the wrong one, even a valid option: "--version --help" names "--help".
TEST(ReadCommandLine, TakesHelpOrVersionAloneAndNamesTheFirstArgumentNotTaken) {
    const struct {
        std::vector<const char*> arguments; // after the program's name
        Request request;
        // Empty both when nothing is wrong and when the wrong argument is itself empty, so only
        // the request tells the two apart.
        std::string wrong;
    } cases[] = {
        {{}, Request::dialogue, ""},
        {{"--help"}, Request::help, ""},
        {{"--version"}, Request::version, ""},
        {{"-h"}, Request::wrongArgument, "-h"},
        {{"--hel"}, Request::wrongArgument, "--hel"},
        {{"--help="}, Request::wrongArgument, "--help="},
        {{"help"}, Request::wrongArgument, "help"},
        {{""}, Request::wrongArgument, ""},
        {{"--"}, Request::wrongArgument, "--"},
        {{"3+4"}, Request::wrongArgument, "3+4"},
        {{"x", "--help"}, Request::wrongArgument, "x"},
        {{"--help", "extra"}, Request::wrongArgument, "extra"},
        {{"--version", "--help"}, Request::wrongArgument, "--help"},
        {{"--help", "--help"}, Request::wrongArgument, "--help"},
    };
    for (const auto& row : cases) {
        // The program's name takes the first place, as in main's argv, and must not be reported as
        // an argument.
        std::vector<const char*> arguments{"infix-calc"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CommandLine command =
            readCommandLine(static_cast<int>(arguments.size()), arguments.data());
        EXPECT_EQ(command.request, row.request);
        EXPECT_EQ(command.wrongArgument, row.wrong);
    }
    // A program may be started with no argument at all, not even its name.
    const char* const none[] = {nullptr};
    EXPECT_EQ(readCommandLine(0, none).request, Request::dialogue);
}

struct Answer {
    // 0 when the answer was written, 1 when it could not be, 2 for a wrong argument.
    int status;
    std::string out;
    std::string err;
};

Answer answer(const CommandLine& command, bool outputFails = false) {
    std::ostringstream out;
    std::ostringstream err;
    if (outputFails) {
        // A stream already bad drops what is written to it, much as output to a full disk fails.
        out.setstate(std::ios::badbit);
    }
    // The reason for a failed write comes from this function and not from errno, so the test can
    // fix it at ENOSPC.
    const int status = answerCommandLine(
        command, out, [] { return ENOSPC; }, err);
    return {status, out.str(), err.str()};
}

TEST(AnswerCommandLine, HelpSaysWhatTheProgramReadsHowToEndItAndWhereTheManualIs) {
    const Answer help = answer({Request::help, {}});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Searching backwards from position 0 can match only at the very start, so the usage line must
    // come first.
    EXPECT_EQ(help.out.rfind("Usage: infix-calc [--help | --version]\n", 0), 0U);
    for (const char* said :
         {"standard input", "Ctrl-D", "the end of the input", "--version", "man infix-calc\n"}) {
        EXPECT_NE(help.out.find(said), std::string::npos) << said;
    }
}

TEST(AnswerCommandLine, VersionIsTheNameAndTheProjectVersionOnOneLine) {
    const Answer version = answer({Request::version, {}});
    EXPECT_EQ(version.status, 0);
    // The whole output has to match, so a second line or a suffix such as "1.2-beta" would fail.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("infix-calc [0-9]+(\\.[0-9]+)*\n")))
        << version.out;
    EXPECT_EQ(version.err, "");
}

TEST(AnswerCommandLine, AWrongArgumentIsNamedOnOneLineWithStatus2) {
    // The last row has a newline, a tab and the delete character, each shown as "?" so that the
    // message stays on one line. The two bytes after them, a UTF-8 letter, pass unchanged.
    const struct {
        std::string argument;
        const char* expected;
    } cases[] = {
        {"--frobnicate", "infix-calc: unknown argument '--frobnicate'; try 'infix-calc --help'\n"},
        {"", "infix-calc: unknown argument ''; try 'infix-calc --help'\n"},
        {"a\nb\tc\x7f\xc3\xa9",
         "infix-calc: unknown argument 'a?b?c?\xc3\xa9'; try 'infix-calc --help'\n"},
    };
    for (const auto& [argument, expected] : cases) {
        SCOPED_TRACE(argument);
        const Answer wrong = answer({Request::wrongArgument, argument});
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        EXPECT_EQ(wrong.err, expected);
    }
}

TEST(AnswerCommandLine, HelpOrVersionThatCannotBeWrittenEndsWithStatus1AndSaysWhy) {
    for (const Request request : {Request::help, Request::version}) {
        SCOPED_TRACE(static_cast<int>(request));
        const Answer failed = answer({request, {}}, true);
        EXPECT_EQ(failed.status, 1);
        // The expected text is built with strerror too, as its wording depends on the system's
        // library.
        EXPECT_EQ(failed.err, std::string("infix-calc: standard output could not be written: ") +
                                  std::strerror(ENOSPC) + "\n");
    }
}

} // namespace
