/*
 * Checks which codeset names count as ASCII and which UTF-8 locale is chosen. Both tests run
 * through tables; the second hands takeUtf8Locale a function that answers from the row's set of
 * names and records each name asked for, in order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "terminal/session/characterSet.h"

namespace {

TEST(IsAsciiCodeset, KnowsTheNamesEachSystemGivesAscii) {
    const struct {
        const char* codeset;
        bool ascii;
    } cases[] = {
        {"ANSI_X3.4-1968", true},
        {"ASCII", true},
        {"US-ASCII", true},
        {"646", true},
        {"UTF-8", false},
        {"ISO-8859-1", false},
        {"ISO646-DE", false},
        {"6460", false},
        {"", false},
    };
    // ISO646-DE and 6460 both contain 646, so they show that the whole name has to match.
    for (const auto& [codeset, ascii] : cases) {
        SCOPED_TRACE(codeset);
        EXPECT_EQ(isAsciiCodeset(codeset), ascii);
    }
}

// A system's UTF-8 locales, and the one the editor is to take of them.
TEST(TakeUtf8Locale, TakesTheFirstThatTheSystemHasInOrderAndTriesNoMore) {
    const struct {
        const char* system;
        std::set<std::string> has;
        const char* taken;
        std::vector<std::string> tried;
    } cases[] = {
        {"glibc, musl, macOS 15", {"C.UTF-8", "UTF-8", "en_US.UTF-8"}, "C.UTF-8", {"C.UTF-8"}},
        {"macOS before 15", {"UTF-8", "en_US.UTF-8"}, "UTF-8", {"C.UTF-8", "UTF-8"}},
        {"only an English one",
         {"en_US.UTF-8"},
         "en_US.UTF-8",
         {"C.UTF-8", "UTF-8", "en_US.UTF-8"}},
        {"none", {"de_DE.UTF-8"}, nullptr, {"C.UTF-8", "UTF-8", "en_US.UTF-8"}},
    };
    for (const auto& [system, has, taken, tried] : cases) {
        SCOPED_TRACE(system);
        std::vector<std::string> triedHere;
        // Before C++20 a structured binding cannot be captured directly, hence the capture with an
        // initializer.
        const char* const got = takeUtf8Locale([&has = has, &triedHere](const char* name) {
            triedHere.emplace_back(name);
            return has.count(name) != 0;
        });
        // Null means no locale was taken; it becomes a word first, as a std::string cannot be made
        // from null.
        EXPECT_EQ(got == nullptr ? "none" : std::string(got), taken == nullptr ? "none" : taken);
        EXPECT_EQ(triedHere, tried);
    }
}

} // namespace
