#ifndef INFIX_CALC_TERMINAL_CORE_RUN_COMMAND_H
#define INFIX_CALC_TERMINAL_CORE_RUN_COMMAND_H

#include "terminal/core/keyCommands.h"
#include "terminal/core/step.h"
#include "terminal/keys/key.h"

struct Editor;

// Runs the command a key is bound to; `key` is the key typed, for the
// commands that take its character.
Step runCommand(Editor& editor, Command command, const Key& key);

// Enter: readline_internal_teardown; the line is kept as acceptedLine gives it.
void acceptLine(Editor& editor);

#endif
