#include "descriptor/descriptorLines.h"

#include "lines/streamLines.h"

LineSource descriptorLines(std::istream& in, const InputBuffer& input) {
    return [&in, &input](LineBuffer& buffer) {
        const ReadResult result = readLine(in, buffer);
        // The stream sees a failed read as the end of its input.
        if (result == ReadResult::endOfInput && input.failed()) {
            return LineRead{ReadResult::readError, input.error()};
        }
        return LineRead{result, 0};
    };
}
