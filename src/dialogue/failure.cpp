/*
 * Both kinds of failure end in reportFailure, so a caller can return its result directly as the
 * exit status.
 */
#include "dialogue/failure.h"

#include <cstring>

#include "base/outputLine.h"

int reportFailure(std::ostream& err, std::string_view what, int error) {
    // 0 stands for no known reason, so strerror is not asked.
    if (error == 0) {
        writeLine(err, "infix-calc: ", what);
    } else {
        writeLine(err, "infix-calc: ", what, ": ", std::strerror(error));
    }
    return 1;
}

int outputFailure(std::ostream& err, const OutputError& outputError) {
    return reportFailure(err, "standard output could not be written", outputError());
}
