#ifndef INFIX_CALC_DIALOGUE_FAILURE_H
#define INFIX_CALC_DIALOGUE_FAILURE_H

#include <functional>
#include <ostream>
#include <string_view>

// Why the program's output could not be written: the errno value of the
// write that failed, or 0 where nothing says. Asked once the output has
// failed.
using OutputError = std::function<int()>;

// Says in one line on `err` what failed and, unless `error` is 0, the
// system's reason as strerror(3) gives it ("infix-calc: standard input could
// not be read: Is a directory"). Returns the exit status of a failure, 1.
int reportFailure(std::ostream& err, std::string_view what, int error);

// The failure of standard output, with the reason that `outputError` gives.
int outputFailure(std::ostream& err, const OutputError& outputError);

#endif
