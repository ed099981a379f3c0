/*
 * Switches LC_CTYPE between the environment's locale, a UTF-8 locale tried in place of an ASCII
 * one, and plain "C"; the code set is asked for after setlocale succeeds, because nl_langinfo
 * describes the locale in force.
 */
#include "terminal/session/characterSet.h"

#include <langinfo.h>

#include <clocale>

bool isAsciiCodeset(std::string_view codeset) {
    return codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII" ||
           codeset == "646";
}

void chooseCharacterSet() {
    if (std::setlocale(LC_CTYPE, "") != nullptr && !isAsciiCodeset(nl_langinfo(CODESET))) {
        return;
    }
    const auto setsCharacterSet = [](const char* name) {
        return std::setlocale(LC_CTYPE, name) != nullptr;
    };
    if (takeUtf8Locale(setsCharacterSet) == nullptr) {
        (void)std::setlocale(LC_CTYPE, "C");
    }
}

void leaveCharacterSet() {
    (void)std::setlocale(LC_CTYPE, "C");
}
