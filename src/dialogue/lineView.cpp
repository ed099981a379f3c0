#include "dialogue/lineView.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <streambuf>

#include "base/characterClass.h"
#include "base/numberText.h"
#include "lines/lineSource.h"
#include "postfix/postfix.h"

namespace {

// Keeps what is written to it in a small room of its own, and what does
// not fit fails as a full device would: the evaluation reports on a
// stream, and the view wants what it said without a byte reaching the
// screen. Its one line fits.
class Report : public std::streambuf {
public:
    Report() {
        setp(room_.data(), room_.data() + room_.size());
    }

    [[nodiscard]] std::string_view text() const {
        return {pbase(), static_cast<std::size_t>(pptr() - pbase())};
    }

private:
    std::array<char, 64> room_{};
};

ByteRole roleOf(const Token& token) {
    if (isNumber(token)) {
        return ByteRole::numeral;
    }
    if (isOperator(token)) {
        return ByteRole::operation;
    }
    if (isLeftParenthesis(token)) {
        return ByteRole::leftParenthesis;
    }
    if (isRightParenthesis(token)) {
        return ByteRole::rightParenthesis;
    }
    return ByteRole::ignored;
}

bool isParenthesis(const ByteView& byte) {
    return byte.role == ByteRole::leftParenthesis || byte.role == ByteRole::rightParenthesis;
}

// The parenthesis whose partner shows: the one right before the cursor, else
// the one on it, else none (the end of the line). A parenthesis token is one
// byte long.
std::size_t parenthesisAt(const std::vector<ByteView>& bytes, std::size_t cursor) {
    if (cursor > 0 && cursor <= bytes.size() && isParenthesis(bytes[cursor - 1])) {
        return cursor - 1;
    }
    if (cursor < bytes.size() && isParenthesis(bytes[cursor])) {
        return cursor;
    }
    return bytes.size();
}

// Pairs the parentheses of the first `used` bytes as the conversion does: a
// ")" closes the nearest open "(", one with none open is dropped, and a "("
// never closed stays open.
void markParentheses(std::vector<ByteView>& bytes, std::size_t used, std::size_t cursor) {
    const std::size_t at = parenthesisAt(bytes, cursor);
    std::array<std::size_t, maxLineLength> open{};
    std::size_t depth = 0;
    for (std::size_t i = 0; i < used; ++i) {
        if (bytes[i].role == ByteRole::leftParenthesis) {
            open[depth++] = i;
        } else if (bytes[i].role == ByteRole::rightParenthesis) {
            if (depth == 0) {
                bytes[i].unmatched = true;
                continue;
            }
            const std::size_t partner = open[--depth];
            bytes[partner].partner = at == i;
            bytes[i].partner = at == partner;
        }
    }
    for (std::size_t i = 0; i < depth; ++i) {
        bytes[open[i]].unmatched = true;
    }
}

// What the turn says of the line after its listings: its value as the
// result block prints it, or the first sentence of the evaluation's
// diagnostic. The conversion asks the strength of operators alone, so that
// nothing else is ever reported.
void describeValue(const TokenList& infix, std::string& note) {
    Report said;
    std::ostream out(&said);
    TokenList postfix;
    infixToPostfix(infix, postfix, out);
    double value = 0.0;
    if (evaluatePostfix(postfix, value, out)) {
        NumberText number;
        note.assign("= ");
        note.append(formatNumber(value, number));
        return;
    }
    const std::string_view diagnostic = said.text();
    note.assign(diagnostic.substr(0, diagnostic.find('.')));
}

} // namespace

void findTokenBytes(std::string_view text, const TokenList& tokens,
                    std::vector<TokenBytes>& found) {
    found.clear();
    std::size_t at = 0;
    const auto skipSpace = [&text, &at] {
        while (at < text.size() && isSpace(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
    };
    for (const Token& token : tokens) {
        skipSpace();
        const std::size_t begin = at;
        for (const char c : token) {
            // Any other character of the token is the line's next byte, but
            // for the closing quote added to a quote left open at the end.
            if (c == ' ') {
                skipSpace();
            } else if (at < text.size()) {
                ++at;
            }
        }
        found.push_back({begin, at});
    }
}

void viewLine(std::string_view line, std::size_t cursor, LineView& view) {
    // The turn's own line: its first maxLineLength bytes, read up to a NUL.
    LineBuffer buffer{};
    line.copy(buffer.data(), maxLineLength);
    const std::string_view used(buffer.data());
    TokenList infix;
    tokenize(buffer.data(), infix);

    view.bytes.assign(line.size(), ByteView{ByteRole::unused});
    std::fill_n(view.bytes.begin(), used.size(), ByteView{});
    std::vector<TokenBytes> found;
    findTokenBytes(used, infix, found);
    for (std::size_t i = 0; i < infix.size(); ++i) {
        std::fill(view.bytes.begin() + static_cast<std::ptrdiff_t>(found[i].begin),
                  view.bytes.begin() + static_cast<std::ptrdiff_t>(found[i].end),
                  ByteView{roleOf(infix[i])});
    }
    markParentheses(view.bytes, used.size(), cursor);

    if (line.empty()) {
        view.note.clear();
    } else {
        describeValue(infix, view.note);
    }
}
