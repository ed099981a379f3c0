#include "descriptor/descriptorLines.h"

#include "lines/streamLines.h"

LineSource descriptorLines(std::istream& in, const DescriptorBuffer& input) {
    return [&in, &input](LineBuffer& buffer) {
        const ReadResult result = readLine(in, buffer);
        // The stream sees a failed read as the end of its input.
        return result == ReadResult::endOfInput && input.failed() ? ReadResult::readError : result;
    };
}
