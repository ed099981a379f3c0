/*
 * Searches keyBindings in order for an exact match; a mere prefix fails.
 */
#include "terminal/keyTable.h"

#include <algorithm>

bool isBoundSequence(std::string_view keys) {
    return std::any_of(keyBindings.begin(), keyBindings.end(),
                       [keys](const KeyBinding& binding) { return binding.keys == keys; });
}
