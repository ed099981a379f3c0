#ifndef INFIX_CALC_TERMINAL_SESSION_CHARACTER_SET_H
#define INFIX_CALC_TERMINAL_SESSION_CHARACTER_SET_H

#include <array>
#include <string_view>

// Typed text is decoded in the terminal's encoding, as the environment's
// LC_CTYPE names it. The "C" and POSIX locales know no byte from 128 up,
// though nearly every terminal speaks UTF-8, so there the editor uses a
// UTF-8 locale where the system has one, and stays in "C" where it has not
// (the bytes from 128 up then come through escaped). Only LC_CTYPE changes,
// and only for the editor: the calculator's character classes are byte tests.
void chooseCharacterSet();

// Back to the "C" locale, where the editor does not run after all.
void leaveCharacterSet();

// Whether a locale's code set (nl_langinfo(CODESET)) is ASCII, as the C and
// POSIX locales' are: glibc names it ANSI_X3.4-1968, macOS and musl US-ASCII
// or ASCII, NetBSD 646 (after ISO 646).
bool isAsciiCodeset(std::string_view codeset);

// The UTF-8 locales the editor tries in place of an ASCII one, in order:
// glibc's, musl's and the BSDs' C.UTF-8 (macOS has it from version 15),
// then the names older macOS systems know.
inline constexpr std::array<const char*, 3> utf8Locales{"C.UTF-8", "UTF-8", "en_US.UTF-8"};

// The first of utf8Locales that `takes` (a call that sets the locale and
// says whether the system has it) takes, trying none after it; null where
// it takes none.
template <typename Takes> const char* takeUtf8Locale(Takes takes) {
    for (const char* const name : utf8Locales) {
        if (takes(name)) {
            return name;
        }
    }
    return nullptr;
}

#endif
