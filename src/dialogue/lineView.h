#ifndef INFIX_CALC_DIALOGUE_LINE_VIEW_H
#define INFIX_CALC_DIALOGUE_LINE_VIEW_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tokens/tokens.h"

// What the calculator makes of one byte of a line that is being typed.
enum class ByteRole : unsigned char {
    space,            // white space between tokens
    numeral,          // in a numeral
    operation,        // an operator
    leftParenthesis,  // "("
    rightParenthesis, // ")"
    ignored,          // in a token of no class: listed, then passed over
    unused,           // past what the turn reads: after the first maxLineLength
                      // bytes, or from a NUL on
};

// A byte's role, and for a parenthesis its marks: `partner` on the partner
// of the parenthesis at the cursor, `unmatched` on every parenthesis that
// the conversion finds no partner for.
struct ByteView {
    ByteRole role = ByteRole::space;
    bool partner = false;
    bool unmatched = false;
};

// The calculator's reading of a line before Enter. `bytes` has one entry per
// byte of the line. A character's first bytes, from 128 on, are glued to
// what follows them, so all bytes of one character have the same role, but
// for a character that the cut after maxLineLength bytes goes through: a
// character is shown as its last byte says, so that such a character shows
// as unused. `note` is what the turn will say of the line: "= " and its
// value as the turn prints it, or the first sentence of its diagnostic
// ("Missing operand(s)"); empty for an empty line.
struct LineView {
    std::vector<ByteView> bytes;
    std::string note;
};

// The bytes [begin, end) of the line that make up one token.
struct TokenBytes {
    std::size_t begin;
    std::size_t end;
};

// Finds where each of `tokens`, the tokens of `text` as tokenize gives them,
// stands in `text`, into `found` (cleared first), in order. The tokens are
// disjoint, and every byte of `text` that is in none of them is white space.
// Inside a token, a space of the token's text stands for a run of white
// space or for none (the tokenizer spaces out what a quote glued together),
// and a quote left open at the end of the line ends in a closing quote that
// the line does not hold: where the open quote's text ends in white space,
// that closing quote is a token alone, which holds no byte.
void findTokenBytes(std::string_view text, const TokenList& tokens, std::vector<TokenBytes>& found);

// The view of `line` (the bytes that Enter would give the turn, which uses
// the first maxLineLength of them) with the cursor before byte `cursor`,
// into `view`, whose room is used again from call to call.
//
// With the cursor right after a parenthesis, or on one, the partner of that
// parenthesis is marked. The one right before the cursor wins over the one
// after it (between ")(" the ")" shows what it closes), so that the
// parenthesis just typed shows its partner, as readline's
// blink-matching-paren does; when it has none, no partner shows. Parentheses
// pair as the conversion pairs them: a ")" closes the nearest open "(".
void viewLine(std::string_view line, std::size_t cursor, LineView& view);

#endif
