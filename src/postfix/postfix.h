#ifndef INFIX_CALC_POSTFIX_POSTFIX_H
#define INFIX_CALC_POSTFIX_POSTFIX_H

#include <iostream>

#include "tokens/tokens.h"

// Rewrites `infix` into postfix order in `postfix` (cleared first). Numerals
// and operators are kept, parentheses steer the order and are dropped when
// matched, and tokens of no class are skipped. Nothing is checked here: a
// malformed expression is rewritten mechanically and caught by the
// evaluation, and an unmatched "(" ends up in the output. The strength of
// each operator comes from precedence, which reports on `out`.
void infixToPostfix(const TokenList& infix, TokenList& postfix, std::ostream& out = std::cout);

// The strength of an operator: 1 for "+" and "-", 2 for "*" and "/". Any
// other token gets 0 and a line on `out` that says it is unknown.
int precedence(const Token& token, std::ostream& out = std::cout);

// Computes the value of `postfix`. On success stores it in `value` and
// returns true; otherwise prints one line on `out` that says what is missing,
// leaves `value` alone and returns false. Tokens other than numerals and
// operators are ignored.
bool evaluatePostfix(const TokenList& postfix, double& value, std::ostream& out = std::cout);

#endif
