#ifndef INFIX_CALC_TOKENS_TOKENS_H
#define INFIX_CALC_TOKENS_TOKENS_H

#include <iostream>
#include <string>
#include <vector>

// A token is its text alone: its class is worked out from the text whenever
// it is needed, and two tokens are the same when their texts are equal.
using Token = std::string;

// The tokens of one expression, in the order in which they were written.
using TokenList = std::vector<Token>;

// Splits the NUL-terminated `line` into `tokens` (cleared first). Only the
// text before the first NUL is read. Every input gives a list, possibly
// empty; every token is non-empty and holds a space only when it begins with
// a double quote.
void tokenize(const char* line, TokenList& tokens);

// The four token classes of the calculator's language. A token is in at most
// one of them; tokens in none are listed but otherwise passed over.
bool isNumber(const Token& token);
bool isOperator(const Token& token);
bool isLeftParenthesis(const Token& token);
bool isRightParenthesis(const Token& token);

// Prints the listing block of `tokens`: each token with its index, then the
// class of each token that has one, and the value of each numeral.
void printTokens(const TokenList& tokens, std::ostream& out = std::cout);

#endif
