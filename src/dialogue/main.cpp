#include <iostream>

#include "dialogue.h"
#include "lineEditor.h"

int main() {
    // Without the sync with stdio the standard streams keep buffers of their
    // own, and reads need not flush the output first: every line that is
    // printed is flushed anyway.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    return runDialogue(lineSource(std::cin), std::cout, std::cerr);
}
