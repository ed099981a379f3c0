#ifndef INFIX_CALC_DIALOGUE_INPUT_LINES_H
#define INFIX_CALC_DIALOGUE_INPUT_LINES_H

#include "dialogue/descriptorBuffer.h"
#include "dialogue/lineReading.h"

// The lines of standard input, whose buffer is `input`: through the line
// editor at a terminal, otherwise read from `input` by readLine. A read that
// fails is a read error, never an end of input.
LineSource inputLines(DescriptorBuffer& input);

#endif
