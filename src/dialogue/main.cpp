#include <iostream>
#include <unistd.h>

#include "dialogue.h"

#if __has_include(<ext/stdio_filebuf.h>)
#include <ext/stdio_filebuf.h>
#define INFIX_CALC_UNBUFFERED_STDOUT 1
#endif

int main() {
    // The standard streams keep buffers of their own, and reads need not
    // flush the output first: every line that is printed is flushed anyway.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
#ifdef INFIX_CALC_UNBUFFERED_STDOUT
    // Each line is handed over whole and flushed at once, so standard output
    // needs no buffer: a line goes from the dialogue to one write.
    __gnu_cxx::stdio_filebuf<char> unbuffered(STDOUT_FILENO, std::ios::out, 1);
    std::ostream out(&unbuffered);
    return runDialogue(std::cin, out, std::cerr);
#else
    return runDialogue(std::cin, std::cout, std::cerr);
#endif
}
