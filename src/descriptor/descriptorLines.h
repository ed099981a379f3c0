#ifndef INFIX_CALC_DESCRIPTOR_DESCRIPTOR_LINES_H
#define INFIX_CALC_DESCRIPTOR_DESCRIPTOR_LINES_H

#include <istream>

#include "descriptor/inputBuffer.h"
#include "lines/lineSource.h"

// The lines that `in` reads from `input`, each read by readLine. A read that
// fails is a read error, never an end of input, with the reason the
// descriptor gave.
LineSource descriptorLines(std::istream& in, const InputBuffer& input);

#endif
