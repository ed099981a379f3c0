#include "terminal/session/alternateStack.h"

#include <csignal>

#include <array>
#include <cstddef>

namespace {

// The stack lives as long as the program: a handler may run on it at any
// time.
alignas(16) std::array<char, std::size_t{64} * 1024> stack;

} // namespace

AlternateStack::AlternateStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) {
        return;
    }
    stack_t own{};
    own.ss_sp = stack.data();
    own.ss_size = stack.size();
    own_ = sigaltstack(&own, nullptr) == 0;
}

AlternateStack::~AlternateStack() {
    if (own_) {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        (void)sigaltstack(&none, nullptr);
    }
}
