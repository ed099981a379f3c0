#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/lineView.h"
#include "tokens/tokens.h"

namespace {

// One letter per byte: Space, Numeral, Operator, Left and Right parenthesis,
// Ignored, Unused.
std::string rolesOf(const LineView& view) {
    std::string letters;
    for (const ByteView& byte : view.bytes) {
        letters += "SNOLRIU"[static_cast<int>(byte.role)];
    }
    return letters;
}

// One mark per byte: "p" the partner of the parenthesis at the cursor, "u"
// a parenthesis without one, "." neither.
std::string marksOf(const LineView& view) {
    std::string marks;
    for (const ByteView& byte : view.bytes) {
        marks += byte.partner ? (byte.unmatched ? '!' : 'p') : byte.unmatched ? 'u' : '.';
    }
    return marks;
}

LineView viewOf(const std::string& line, std::size_t cursor) {
    LineView view;
    viewLine(line, cursor, view);
    return view;
}

// 60 ones and 59 pluses: the longest line that the turn reads whole.
const std::string sum119 = [] {
    std::string line = "1";
    for (int i = 1; i < 60; ++i) {
        line += "+1";
    }
    return line;
}();

std::string alternating(char even, char odd, std::size_t length) {
    std::string letters;
    for (std::size_t i = 0; i < length; ++i) {
        letters += i % 2 == 0 ? even : odd;
    }
    return letters;
}

TEST(LineView, GivesEachByteTheClassOfItsToken) {
    const struct {
        std::string line;
        std::string roles;
    } cases[] = {
        {"", ""},
        {" ", "S"},
        {"3+4*2", "NONON"},
        {" 12 +\t3 ", "SNNSOSNS"},
        {"\v1\f+2\r", "SNSONS"},
        {"3.5+.5*3./0", "NNNONNONNON"},
        {"-3", "ON"},
        {"((2)", "LLNR"},
        // Tokens of no class, as the tokenizer cuts them.
        {"2^3", "NII"},
        {"1e3", "III"},
        {"1,5", "NIN"},
        {"1.5.2", "IIIII"},
        {"2x+1", "IION"},
        {"{1;2}", "ININI"},
        {"a==b", "IIII"},
        {"%(1)", "IINR"},
        // Quoted text is one token, its white space included.
        {"x=\"a b\";2", "IIIIIIIIN"},
        {"\"a\t b", "IIIII"},
        {"(\"(\")", "LIIIR"},
        // A quote glued to what is before it is cut at its spaces.
        {"%\"a b\"", "IIISII"},
        {"%\"a \"b", "IIISII"},
        {"%\"a ", "IIIS"}, // and the quote's closing quote is a token alone
        // Bytes from 128 on are glued to what follows them, all the bytes of a
        // character together.
        {"\xff"
         "3+1 \xe9",
         "IIONSI"},
        {"2\xc3\xa9", "NII"},
        // The turn reads up to a NUL and the first 119 bytes.
        {std::string("4\0"
                     "5+6",
                     5),
         "NUUUU"},
        {sum119, alternating('N', 'O', 119)},
        {sum119 + "+1000", alternating('N', 'O', 119) + "UUUUU"},
        {std::string(200, ' ') + "1", std::string(119, 'S') + std::string(82, 'U')},
        // A character cut by the 119th byte: its last byte is unused.
        {std::string(118, ' ') + "\xc3\xa9", std::string(118, 'S') + "IU"},
    };
    for (const auto& [line, roles] : cases) {
        SCOPED_TRACE(testing::PrintToString(line));
        const LineView view = viewOf(line, 0);
        EXPECT_EQ(rolesOf(view), roles);
    }
}

TEST(LineView, MarksThePartnerAtTheCursorAndEveryUnmatchedParenthesis) {
    const std::string deep = std::string(118, '(') + "))";
    const struct {
        std::string line;
        std::size_t cursor;
        std::string marks;
    } cases[] = {
        {"(1+2)", 0, "....p"}, // on a "("
        {"(1+2)", 1, "....p"}, // right after it
        {"(1+2)", 2, "....."},
        {"(1+2)", 4, "p...."}, // on a ")"
        {"(1+2)", 5, "p...."}, // right after it
        {"(1+2", 4, "u..."},
        {"(1+2", 0, "u..."},
        {"((2)", 4, "up.."},
        {"((2)", 0, "u..."},
        {"((2)", 1, "u..."}, // right after the unmatched one
        {"((2)", 2, "u..p"},
        {"2)", 2, ".u"},
        {"2)+(3", 0, ".u.u."},
        {")(", 1, "uu"},
        // Between two parentheses the one before the cursor wins.
        {"(1)(2)", 3, "p....."},
        {"(1)(2)", 4, ".....p"},
        {"((1))", 2, "...p."},
        {"((1))", 4, ".p..."},
        // Only the calculator's parentheses pair.
        {"(\"(\")", 1, "....p"},
        {"%(1)", 4, "...u"},
        {"[1]", 0, "..."},
        // Nested as deep as a line goes; past the 119th byte nothing is a
        // parenthesis.
        {deep, 119, std::string(117, 'u') + "p.."},
        {deep, 120, std::string(117, 'u') + "..."},
        {deep, 118, std::string(117, 'u') + ".p."},
        {"(1)", 99, "..."},
    };
    for (const auto& [line, cursor, marks] : cases) {
        SCOPED_TRACE(line.substr(0, 20) + " at " + std::to_string(cursor));
        EXPECT_EQ(marksOf(viewOf(line, cursor)), marks);
    }
}

TEST(LineView, SaysWhatTheTurnWillPrint) {
    const struct {
        std::string line;
        std::string note;
    } cases[] = {
        {"", ""},
        {" ", "Missing operator(s)"},
        {"3+4*2", "= 11"},
        {"7-2", "= 5"},
        {"12/4/3", "= 1"},
        {"1/3", "= 0.333333"},
        {"123456789*10", "= 1.23457e+09"},
        {"8/0", "= inf"},
        {"(3+4", "= 7"},
        {"((2)", "= 2"},
        {"2^3", "= 2"},
        {"-3+4", "Missing operand(s)"},
        {"2x+1", "Missing operand(s)"},
        {"1 2", "Missing operator(s)"},
        {"x", "Missing operator(s)"},
        {"1,5", "Missing operator(s)"},
        {"1e3", "Missing operator(s)"},
        {std::string("4\0"
                     "5+6",
                     5),
         "= 4"},
        {sum119 + "+1000", "= 60"},
        {std::string(119, '+') + "1", "Missing operand(s)"},
    };
    for (const auto& [line, note] : cases) {
        SCOPED_TRACE(testing::PrintToString(line.substr(0, 20)));
        EXPECT_EQ(viewOf(line, line.size()).note, note);
    }
}

TEST(LineView, LeavesNothingOfTheLastLineItViewed) {
    LineView view;
    viewLine("(1+2", 0, view);
    viewLine("3+4*2", 0, view);
    EXPECT_EQ(rolesOf(view), "NONON");
    EXPECT_EQ(marksOf(view), ".....");
    viewLine("", 0, view);
    EXPECT_TRUE(view.bytes.empty());
    EXPECT_EQ(view.note, "");
}

std::string spansOf(const std::string& line) {
    TokenList tokens;
    tokenize(line.c_str(), tokens);
    std::vector<TokenBytes> found{{7, 9}};
    findTokenBytes(line, tokens, found);
    std::string text;
    for (const TokenBytes& token : found) {
        text += "[" + std::to_string(token.begin) + "," + std::to_string(token.end) + ")";
    }
    return text;
}

TEST(FindTokenBytes, FindsEachTokenWhereItStands) {
    const struct {
        std::string line;
        std::string spans;
    } cases[] = {
        {"", ""},
        {"  ", ""},
        {"12 + 3", "[0,2)[3,4)[5,6)"},
        {"  12   +\t3  ", "[2,4)[7,8)[9,10)"},
        {"3+4", "[0,1)[1,2)[2,3)"},
        {"\"a b\" c", "[0,5)[6,7)"},
        // A quote left open ends with the line.
        {"\"a\t b", "[0,5)"},
        {"\"a  ", "[0,4)"},
        {"\"", "[0,1)"},
        {"ab\"", "[0,2)[2,3)"},
        {"x \"\"", "[0,1)[2,4)"},
        {"%\"a ", "[0,3)[4,4)"},
        {"%\"a \t", "[0,3)[5,5)"},
        // A quote glued to what is before it: the tokenizer's spaces inside
        // the second token stand for white space of the line, or for none.
        {"%\"a b\"", "[0,3)[4,6)"},
        {"%\"a \"b  ", "[0,3)[4,8)"},
        {"%\"a \"b+c", "[0,3)[4,8)"},
        {"%\"a \"b   c", "[0,3)[4,10)"},
    };
    for (const auto& [line, spans] : cases) {
        SCOPED_TRACE(testing::PrintToString(line));
        EXPECT_EQ(spansOf(line), spans);
    }
}

// The bytes of the line, written by list_inputs.py from the end-to-end cases.
struct Case {
    std::string name;
    std::string input;
};

std::vector<Case> endToEndInputs() {
    std::ifstream file(INFIX_CALC_E2E_INPUTS);
    std::vector<Case> cases;
    std::string row;
    while (std::getline(file, row)) {
        const std::size_t tab = row.find('\t');
        Case given{row.substr(0, tab), ""};
        for (std::size_t i = tab + 1; i + 1 < row.size(); i += 2) {
            given.input += static_cast<char>(std::stoi(row.substr(i, 2), nullptr, 16));
        }
        cases.push_back(given);
    }
    return cases;
}

// The lines of an input as the dialogue reads them: a last line without a
// newline is a line too.
std::vector<std::string> linesOf(const std::string& input) {
    std::vector<std::string> lines;
    std::istringstream in(input);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// What a turn's output says of its line: "= " and the value of its result
// block, or the first sentence of its diagnostic line.
std::string turnSays(const std::string& output) {
    const std::string value = "The value of the expression is ";
    for (const std::string& line : linesOf(output)) {
        if (line.compare(0, value.size(), value) == 0) {
            return "= " + line.substr(value.size());
        }
        if (line.compare(0, 8, "Missing ") == 0) {
            return line.substr(0, line.find('.'));
        }
    }
    return "(neither a value nor a diagnostic)";
}

bool isWhiteSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string withoutWhiteSpace(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        if (!isWhiteSpace(c)) {
            kept += c;
        }
    }
    return kept;
}

// Every byte that the turn reads is white space or in one token, and a
// token's bytes are its text but for white space and the closing quote that
// the tokenizer adds to a quote left open at the end of the line.
void expectTokensCoverTheLine(const std::string& line) {
    const std::string used = line.substr(0, 119).c_str();
    TokenList tokens;
    tokenize(used.c_str(), tokens);
    std::vector<TokenBytes> found;
    findTokenBytes(used, tokens, found);
    ASSERT_EQ(found.size(), tokens.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        for (; at < found[i].begin; ++at) {
            EXPECT_TRUE(isWhiteSpace(used[at])) << at;
        }
        ASSERT_LE(found[i].end, used.size());
        const std::string bytes = used.substr(at, found[i].end - at);
        at = found[i].end;
        const std::string text = withoutWhiteSpace(tokens[i]);
        const bool closedByTheTokenizer = i + 1 == tokens.size() && at == used.size();
        EXPECT_TRUE(withoutWhiteSpace(bytes) == text ||
                    (closedByTheTokenizer && withoutWhiteSpace(bytes) + '"' == text))
            << tokens[i];
    }
    for (; at < used.size(); ++at) {
        EXPECT_TRUE(isWhiteSpace(used[at])) << at;
    }
}

TEST(LineView, AgreesWithTheTurnOnEveryEndToEndLine) {
    const std::vector<Case> cases = endToEndInputs();
    ASSERT_FALSE(cases.empty()) << INFIX_CALC_E2E_INPUTS;
    for (const Case& given : cases) {
        for (const std::string& line : linesOf(given.input)) {
            SCOPED_TRACE(given.name + ": " + testing::PrintToString(line.substr(0, 30)));
            std::istringstream in(line + "\n");
            std::ostringstream out;
            std::ostringstream err;
            ASSERT_EQ(runDialogue(in, out, err), 0);
            const std::string said = turnSays(out.str());
            // The turn of an empty line says what a blank line's says; the
            // view says nothing while there is nothing to read.
            EXPECT_EQ(viewOf(line, line.size()).note, line.empty() ? "" : said);
            if (line.empty()) {
                EXPECT_EQ(said, "Missing operator(s)");
            }
            expectTokensCoverTheLine(line);
        }
    }
}

} // namespace
