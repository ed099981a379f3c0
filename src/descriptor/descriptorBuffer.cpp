/*
 * Marks the buffer failed; a later call replaces only the reason.
 */
#include "descriptor/descriptorBuffer.h"

void DescriptorBuffer::fail(int error) {
    failed_ = true;
    error_ = error;
}
