/*
 * Settles LC_CTYPE at startup of the editor by trying the environment's locale, then C.UTF-8, then
 * C.
 */
#include "terminal/session/characterSet.h"

#include <langinfo.h>

#include <clocale>
#include <string_view>

namespace {

bool isAsciiCodeset(std::string_view codeset) {
    return codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII";
}

} // namespace

void chooseCharacterSet() {
    // A null result means the environment's locale could not be set.
    if (std::setlocale(LC_CTYPE, "") != nullptr && !isAsciiCodeset(nl_langinfo(CODESET))) {
        return;
    }
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        (void)std::setlocale(LC_CTYPE, "C");
    }
}

void leaveCharacterSet() {
    (void)std::setlocale(LC_CTYPE, "C");
}
