#include <unistd.h>

#include <ostream>

#include "dialogue/descriptorBuffer.h"
#include "dialogue/dialogue.h"
#include "dialogue/inputLines.h"

int main() {
    DescriptorBuffer input(STDIN_FILENO);
    DescriptorBuffer output(STDOUT_FILENO);
    DescriptorBuffer errors(STDERR_FILENO);
    std::ostream out(&output);
    std::ostream err(&errors);
    return runDialogue(inputLines(input), out, err);
}
