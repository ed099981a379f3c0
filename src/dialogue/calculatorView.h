#ifndef INFIX_CALC_DIALOGUE_CALCULATOR_VIEW_H
#define INFIX_CALC_DIALOGUE_CALCULATOR_VIEW_H

#include <cstddef>
#include <string_view>

#include "dialogue/lineView.h"
#include "terminal/session/lineViewer.h"

// How a byte of the line is shown, by what the calculator makes of it.
// In colour: numerals cyan, operators yellow, parentheses magenta, a token
// of no class red and underlined, white space plain; the partner of the
// parenthesis at the cursor bold in its colour, a parenthesis without one
// red and reversed; what the turn does not read dim, in no colour. Without
// colour: classes plain, a token of no class in standout, the partner bold,
// a parenthesis without one reversed (else standout), what is not read dim
// (else underlined).
Attribute attributeOf(const ByteView& byte, const ShownAttributes& shows);

// How the note is shown: dim where the terminal has it, else plain.
Attribute noteAttribute(const ShownAttributes& shows);

// The line editor's view of the line: the calculator's reading of it,
// each byte as attributeOf says and the turn's value or reason beside it.
class CalculatorView {
public:
    void operator()(std::string_view line, std::size_t cursor, const ShownAttributes& shows,
                    EditedLineView& view);

private:
    LineView reading_;
};

#endif
