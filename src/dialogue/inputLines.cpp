#include "dialogue/inputLines.h"

#include <istream>
#include <memory>

#include "dialogue/lineEditor.h"

LineSource inputLines(DescriptorBuffer& input) {
    if (LineSource typed = editorLines()) {
        return typed;
    }
    // Shared, since the line source that holds it is copied around.
    const auto in = std::make_shared<std::istream>(&input);
    return [in, &input](LineBuffer& buffer) {
        const ReadResult result = readLine(*in, buffer);
        // The stream sees a failed read as the end of its input.
        return result == ReadResult::endOfInput && input.failed() ? ReadResult::readError : result;
    };
}
