// libFuzzer target: the calculator's view of a line being typed. The first
// two bytes of the input are the cursor, the rest the line. Besides not
// crashing, the view must agree with what the turn makes of the same line,
// and a violation aborts so that the fuzzer keeps the input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/calculatorView.h"
#include "dialogue/dialogue.h"
#include "dialogue/lineView.h"
#include "lines/lineSource.h"
#include "tokens/tokens.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

bool isWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string withoutWhiteSpace(std::string_view text) {
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char c) { return !isWhiteSpace(c); });
    return kept;
}

// Each class of token has its role, and a token of none is ignored.
bool hasTheRoleOf(ByteRole role, const Token& token) {
    const bool numeral = isNumber(token);
    const bool operation = isOperator(token);
    const bool left = isLeftParenthesis(token);
    const bool right = isRightParenthesis(token);
    return (role == ByteRole::numeral) == numeral && (role == ByteRole::operation) == operation &&
           (role == ByteRole::leftParenthesis) == left &&
           (role == ByteRole::rightParenthesis) == right &&
           (role == ByteRole::ignored) == !(numeral || operation || left || right);
}

// Every byte that the turn reads is white space between tokens or in one
// token, with the role of that token's class, and a token's bytes are its
// text but for white space and the closing quote that the tokenizer adds to
// a quote left open at the end of the line.
void checkTokens(std::string_view used, const LineView& view) {
    const std::string text(used);
    TokenList tokens;
    tokenize(text.c_str(), tokens);
    std::vector<TokenBytes> found;
    findTokenBytes(used, tokens, found);
    require(found.size() == tokens.size(), "every token is found");
    std::size_t at = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool closedAtTheEnd = i + 1 == tokens.size() && found[i].end == used.size();
        // A quote left open whose text ends in white space is cut there: its
        // closing quote is a token of its own, which holds no byte.
        require(at <= found[i].begin && found[i].end <= used.size() &&
                    (found[i].begin < found[i].end || (closedAtTheEnd && tokens[i] == "\"")),
                "tokens are in order and apart, and each holds a byte but a closing quote");
        for (; at < found[i].begin; ++at) {
            require(isWhiteSpace(used[at]), "only white space stands between tokens");
            require(view.bytes[at].role == ByteRole::space, "white space between tokens is plain");
        }
        const std::string bytes = withoutWhiteSpace(used.substr(at, found[i].end - at));
        const std::string spelled = withoutWhiteSpace(tokens[i]);
        require(bytes == spelled || (closedAtTheEnd && bytes + '"' == spelled),
                "a token's bytes spell its text");
        for (; at < found[i].end; ++at) {
            require(hasTheRoleOf(view.bytes[at].role, tokens[i]),
                    "a token's bytes have the role of its class");
        }
    }
    for (; at < used.size(); ++at) {
        require(isWhiteSpace(used[at]), "only white space follows the last token");
        require(view.bytes[at].role == ByteRole::space, "white space after the tokens is plain");
    }
}

bool isParenthesis(const ByteView& byte) {
    return byte.role == ByteRole::leftParenthesis || byte.role == ByteRole::rightParenthesis;
}

// The parentheses between `from` and `to` (both excluded) that have a
// partner pair among themselves.
bool balancedBetween(const LineView& view, std::size_t from, std::size_t to) {
    long depth = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (view.bytes[i].unmatched) {
            continue;
        }
        depth += view.bytes[i].role == ByteRole::leftParenthesis    ? 1
                 : view.bytes[i].role == ByteRole::rightParenthesis ? -1
                                                                    : 0;
        if (depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

// The marks: the parentheses without one pair as a balanced whole, no
// unmatched "(" stands before an unmatched ")" (they would pair), and the
// one partner mark is on the partner of the parenthesis at the cursor.
void checkMarks(const LineView& view, std::size_t cursor) {
    std::size_t partners = 0;
    std::size_t partner = 0;
    bool openLeft = false;
    for (std::size_t i = 0; i < view.bytes.size(); ++i) {
        const ByteView& byte = view.bytes[i];
        require(isParenthesis(byte) || (!byte.partner && !byte.unmatched),
                "only parentheses are marked");
        require(!(byte.partner && byte.unmatched), "a partner is matched");
        if (byte.partner) {
            ++partners;
            partner = i;
        }
        if (byte.unmatched && byte.role == ByteRole::leftParenthesis) {
            openLeft = true;
        }
        require(!(byte.unmatched && byte.role == ByteRole::rightParenthesis && openLeft),
                "an unmatched \")\" has no unmatched \"(\" before it");
    }
    require(balancedBetween(view, static_cast<std::size_t>(-1), view.bytes.size()),
            "the matched parentheses balance");
    require(partners <= 1, "at most one partner");

    std::size_t at = view.bytes.size();
    if (cursor > 0 && cursor <= view.bytes.size() && isParenthesis(view.bytes[cursor - 1])) {
        at = cursor - 1;
    } else if (cursor < view.bytes.size() && isParenthesis(view.bytes[cursor])) {
        at = cursor;
    }
    const bool expected = at < view.bytes.size() && !view.bytes[at].unmatched;
    require((partners == 1) == expected, "the parenthesis at the cursor shows its partner");
    if (partners == 1) {
        require(view.bytes[partner].role != view.bytes[at].role, "a partner is of the other kind");
        const bool opensFirst = view.bytes[std::min(at, partner)].role == ByteRole::leftParenthesis;
        require(opensFirst, "a \"(\" comes before its partner");
        require(balancedBetween(view, std::min(at, partner), std::max(at, partner)),
                "what stands between partners balances");
    }
}

// What the turn prints for the line: "= " and its value, or the first
// sentence of its diagnostic.
std::string turnSays(std::string_view line) {
    bool given = false;
    const LineSource source = [&given, line](LineBuffer& buffer) {
        if (given) {
            return LineRead{ReadResult::endOfInput, 0};
        }
        given = true;
        buffer.fill('\0');
        line.copy(buffer.data(), maxLineLength);
        return LineRead{line.size() > maxLineLength ? ReadResult::longLine : ReadResult::line, 0};
    };
    std::ostringstream out;
    std::ostringstream err;
    require(runDialogue(
                source, out, [] { return 0; }, err) == 0,
            "the turn ends well");
    const std::string printed = out.str();
    const std::string value = "\nThe value of the expression is ";
    const std::size_t valueAt = printed.find(value);
    if (valueAt != std::string::npos) {
        const std::size_t from = valueAt + value.size();
        return "= " + printed.substr(from, printed.find('\n', from) - from);
    }
    const std::size_t missingAt = printed.find("\nMissing ");
    require(missingAt != std::string::npos, "an invalid line has a diagnostic");
    return printed.substr(missingAt + 1, printed.find('.', missingAt) - missingAt - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t cursor = data[0] | static_cast<std::size_t>(data[1]) << 8U;
    const std::string_view line(reinterpret_cast<const char*>(data) + 2, size - 2);

    LineView view;
    viewLine(line, cursor, view);
    require(view.bytes.size() == line.size(), "one role per byte");
    const std::string_view first = line.substr(0, maxLineLength);
    const std::string_view used = first.substr(0, first.find('\0'));
    for (std::size_t i = 0; i < line.size(); ++i) {
        require((view.bytes[i].role == ByteRole::unused) == (i >= used.size()),
                "unused are the bytes the turn does not read");
    }
    checkTokens(used, view);
    checkMarks(view, cursor);
    require(view.note == (line.empty() ? "" : turnSays(line)), "the note is what the turn says");

    // The room of a view is used again: a second view of another line shows
    // nothing of the first.
    LineView again;
    viewLine("(((", 1, again);
    viewLine(line, cursor, again);
    require(again.note == view.note, "a view used again has the same note");
    require(std::equal(again.bytes.begin(), again.bytes.end(), view.bytes.begin(), view.bytes.end(),
                       [](const ByteView& a, const ByteView& b) {
                           return a.role == b.role && a.partner == b.partner &&
                                  a.unmatched == b.unmatched;
                       }),
            "a view used again has the same bytes");

    // The editor's view of it: an attribute for each byte, the same note;
    // the unused tail dim and in no colour, a colour for every byte read
    // but white space, where the terminal has colour.
    CalculatorView calculator;
    EditedLineView shown;
    const ShownAttributes colour{true, true, true, true, true, true};
    calculator(line, cursor, colour, shown);
    require(shown.attributes.size() == line.size(), "one attribute per byte");
    require(shown.note == view.note, "the editor's note is the view's");
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Attribute& attribute = shown.attributes[i];
        const ByteRole role = view.bytes[i].role;
        if (role == ByteRole::unused) {
            require(attribute.dim && attribute.colour == Attribute::ownColour,
                    "the unused tail dim and in no colour");
        } else {
            require((attribute.colour == Attribute::ownColour) == (role == ByteRole::space),
                    "a colour for every byte read but white space");
        }
    }
    return 0;
}
