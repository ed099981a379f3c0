/*
 * Answers a request from the command line, or else runs the dialogue, with lines from the line
 * editor if it starts and from standard input if not. Whichever path is taken gives the exit
 * status.
 */
#include <unistd.h>

#include <functional>
#include <istream>
#include <ostream>

#include "descriptor/descriptorLines.h"
#include "descriptor/inputBuffer.h"
#include "descriptor/outputBuffer.h"
#include "dialogue/calculatorView.h"
#include "dialogue/commandLine.h"
#include "dialogue/dialogue.h"
#include "terminal/session/lineEditor.h"

int main(int argc, char** argv) {
    OutputBuffer output(STDOUT_FILENO);
    OutputBuffer errors(STDERR_FILENO);
    std::ostream out(&output);
    std::ostream err(&errors);
    // Holds output by reference, so that each call gives the error as it stands then.
    const OutputError outputError = [&output] { return output.error(); };
    const CommandLine command = readCommandLine(argc, argv);
    if (command.request != Request::dialogue) {
        return answerCommandLine(command, out, outputError, err);
    }
    LineEditor typed(promptLine, CalculatorView{});
    if (typed) {
        // std::ref has the dialogue call this very editor, not a copy of it.
        return runDialogue(std::ref(typed), out, outputError, err);
    }
    // Read only where no editor reads the terminal.
    InputBuffer input(STDIN_FILENO);
    std::istream in(&input);
    return runDialogue(descriptorLines(in, input), out, outputError, err);
}
