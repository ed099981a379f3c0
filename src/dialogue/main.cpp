#include <unistd.h>

#include <istream>
#include <ostream>

#include "descriptor/descriptorBuffer.h"
#include "descriptor/descriptorLines.h"
#include "dialogue/dialogue.h"
#include "terminal/lineEditor.h"

int main() {
    DescriptorBuffer input(STDIN_FILENO);
    DescriptorBuffer output(STDOUT_FILENO);
    DescriptorBuffer errors(STDERR_FILENO);
    std::istream in(&input);
    std::ostream out(&output);
    std::ostream err(&errors);
    const LineSource typed = editorLines(promptLine);
    const OutputError outputError = [&output] { return output.error(); };
    return runDialogue(typed ? typed : descriptorLines(in, input), out, outputError, err);
}
