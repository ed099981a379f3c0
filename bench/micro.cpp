// Micro-benchmarks of the per-line stages on representative lines.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "postfix/postfix.h"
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

} // namespace

BENCHMARK(tokenizeLine)->DenseRange(0, 4);
BENCHMARK(convertLine)->DenseRange(0, 4);
BENCHMARK(evaluateLine)->DenseRange(0, 4);
BENCHMARK(printLine)->DenseRange(0, 4);
BENCHMARK(tokenizeByLength)->DenseRange(1, 119, 9)->Arg(119)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
