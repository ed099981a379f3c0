// Micro-benchmarks of the per-line stages on representative lines, and of
// the line editor's drawing of the longest line it edits after one key.

#include <benchmark/benchmark.h>

#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/calculatorView.h"
#include "dialogue/lineView.h"
#include "postfix/postfix.h"
#include "terminal/screen/lineDrawing.h"
#include "tokens/tokens.h"

namespace {

struct Sample {
    const char* name;
    std::string line;
};

std::string nestedArithmetic() {
    std::string line = "((12.5+3)*(4-1.25)/2)";
    while (line.size() + 22 <= 119) {
        line += "-((7*8)/(9+.5)-3.)";
    }
    return line.substr(0, 119);
}

const std::vector<Sample>& samples() {
    static const std::vector<Sample> table = {
        {"short", "3+4*2"},
        {"nested119", nestedArithmetic()},
        {"numeral119", std::string(59, '7') + "." + std::string(59, '3')},
        {"quoted", "say \"hello there, world\" + \"a b c\" 12"},
        {"punctuation", "a==b&&c<=d||!e;{f,g}:h>=i%j_k<<l//m"},
    };
    return table;
}

// The sample line that the benchmark's argument names, labelled on the
// benchmark's output.
const std::string& sampleLine(benchmark::State& state) {
    const Sample& sample = samples()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(sample.name);
    return sample.line;
}

TokenList infixOf(const std::string& line) {
    TokenList infix;
    tokenize(line.c_str(), infix);
    return infix;
}

TokenList postfixOf(const std::string& line) {
    TokenList postfix;
    std::ostringstream unused;
    infixToPostfix(infixOf(line), postfix, unused);
    return postfix;
}

void tokenizeLine(benchmark::State& state) {
    const std::string& line = sampleLine(state);
    TokenList tokens;
    for (auto _ : state) {
        tokenize(line.c_str(), tokens);
        benchmark::DoNotOptimize(tokens.data());
    }
}

void convertLine(benchmark::State& state) {
    const TokenList infix = infixOf(sampleLine(state));
    TokenList postfix;
    for (auto _ : state) {
        infixToPostfix(infix, postfix);
        benchmark::DoNotOptimize(postfix.data());
    }
}

// Rewinding a string stream discards what was printed without freeing its
// storage: a stream that costs next to nothing.

void evaluateLine(benchmark::State& state) {
    const TokenList postfix = postfixOf(sampleLine(state));
    std::ostringstream out;
    for (auto _ : state) {
        out.seekp(0);
        double value = 0;
        benchmark::DoNotOptimize(evaluatePostfix(postfix, value, out));
        benchmark::DoNotOptimize(value);
    }
}

void printLine(benchmark::State& state) {
    const TokenList tokens = infixOf(sampleLine(state));
    std::ostringstream out;
    for (auto _ : state) {
        out.seekp(0);
        printTokens(tokens, out);
    }
}

// Lines of a mix of units, cut to the length under test.
void tokenizeByLength(benchmark::State& state) {
    const std::string pattern = "(12.5 + x3)*4 - \"a b\" >= 7/.5 && y; ";
    std::string line;
    while (line.size() < static_cast<std::size_t>(state.range(0))) {
        line += pattern;
    }
    line.resize(static_cast<std::size_t>(state.range(0)));
    TokenList tokens;
    for (auto _ : state) {
        tokenize(line.c_str(), tokens);
        benchmark::DoNotOptimize(tokens.data());
    }
    state.SetComplexityN(state.range(0));
}

// A line of 4096 characters, the most the editor holds, drawn 80 columns
// wide after one key: a character typed at its end, or at its start, which
// moves every character after it; on a screen with room for its rows, or
// on one of 24 rows, where it is shown on one row scrolled sideways. Each
// round types the character or takes it out again.
void drawLongLine(benchmark::State& state) {
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    const bool atStart = state.range(0) != 0;
    const ScreenSize screen{static_cast<int>(state.range(1)), 80};
    TerminalCapabilities can;
    can.up = "\x1b[A";
    can.clearToEnd = "\x1b[J";
    can.magicMargins = true;
    std::wstring line;
    while (line.size() < 4095) {
        line += L"12+";
    }
    line.resize(4095);
    Drawing drawing;
    std::string out;
    drawLine(line, atStart ? 0 : line.size(), screen, can, drawing, out);
    bool typed = false;
    for (auto _ : state) {
        const std::size_t at = atStart ? 0 : line.size() - (typed ? 1 : 0);
        if (typed) {
            line.erase(at, 1);
        } else {
            line.insert(at, 1, L'7');
        }
        out.clear();
        drawLine(line, atStart ? static_cast<std::size_t>(!typed) : line.size(), screen, can,
                 drawing, out);
        benchmark::DoNotOptimize(out.data());
        typed = !typed;
    }
    state.SetLabel(std::string(atStart ? "at the start" : "at the end") +
                   (screen.rows == 0 ? ", on rows" : ", on one row"));
}

// The calculator's view of a line after one key, with the cursor at its
// end: the sample lines, whose bytes the turn reads whole, and a line of
// the 4096 bytes the editor holds, of which it reads the first 119.
void viewSampleLine(benchmark::State& state) {
    const std::string& line = sampleLine(state);
    LineView view;
    for (auto _ : state) {
        viewLine(line, line.size(), view);
        benchmark::DoNotOptimize(view.bytes.data());
    }
}

void viewLongLine(benchmark::State& state) {
    std::string line = nestedArithmetic();
    while (line.size() < 4096) {
        line += "+(1*2)";
    }
    line.resize(4096);
    LineView view;
    for (auto _ : state) {
        viewLine(line, line.size(), view);
        benchmark::DoNotOptimize(view.bytes.data());
    }
}

// What the line editor asks for after each key: the calculator's reading
// of a sample line made into an attribute for each byte and the note, at a
// terminal that shows colour and every attribute.
void editorViewSampleLine(benchmark::State& state) {
    const std::string& line = sampleLine(state);
    const ShownAttributes shows{true, true, true, true, true, true};
    CalculatorView viewer;
    EditedLineView view;
    for (auto _ : state) {
        viewer(line, line.size(), shows, view);
        benchmark::DoNotOptimize(view.attributes.data());
    }
}

} // namespace

BENCHMARK(viewSampleLine)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(viewLongLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(editorViewSampleLine)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawLongLine)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 24})
    ->Args({1, 24})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(tokenizeLine)->DenseRange(0, 4);
BENCHMARK(convertLine)->DenseRange(0, 4);
BENCHMARK(evaluateLine)->DenseRange(0, 4);
BENCHMARK(printLine)->DenseRange(0, 4);
BENCHMARK(tokenizeByLength)->DenseRange(1, 119, 9)->Arg(119)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
