#include <unistd.h>

#include <functional>
#include <istream>
#include <ostream>

#include "descriptor/descriptorBuffer.h"
#include "descriptor/descriptorLines.h"
#include "dialogue/dialogue.h"
#include "terminal/session/lineEditor.h"

int main() {
    DescriptorBuffer input(STDIN_FILENO);
    DescriptorBuffer output(STDOUT_FILENO);
    DescriptorBuffer errors(STDERR_FILENO);
    std::istream in(&input);
    std::ostream out(&output);
    std::ostream err(&errors);
    LineEditor typed(promptLine);
    const OutputError outputError = [&output] { return output.error(); };
    return runDialogue(typed ? LineSource(std::ref(typed)) : descriptorLines(in, input), out,
                       outputError, err);
}
