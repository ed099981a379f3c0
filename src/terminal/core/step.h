#ifndef INFIX_CALC_TERMINAL_CORE_STEP_H
#define INFIX_CALC_TERMINAL_CORE_STEP_H

// What a command did, as readline's commands return it.
enum class Step : unsigned char {
    done,
    ding,       // nothing to do: readline's rl_ding, the command still counts as run
    abort,      // readline's _rl_abort_internal: the bell, and no command counts as run
    accept,     // the line is done
    endOfInput, // Ctrl-D on an empty line
    clearScreen,
    clearDisplay, // clear-screen that clears the scrollback too
};

#endif
