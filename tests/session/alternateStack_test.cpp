/*
 * Checks that AlternateStack sets up a signal stack only where none is in place, and at its end
 * removes only one it set up. The test runs once for each case: SetUp saves the present stack and
 * puts the named state in its place, the test compares the stack during and after the object's
 * life, and TearDown restores what was saved.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <array>
#include <cstddef>
#include <ostream>
#include <string>

#include "terminal/session/alternateStack.h"

namespace {

struct StackCase {
    const char* name;
    // Whether the program had an alternate stack of its own first.
    bool firstInPlace;
};

std::ostream& operator<<(std::ostream& out, const StackCase& stackCase) {
    return out << stackCase.name;
}

stack_t currentStack() {
    // A null first argument only reads the setting.
    stack_t now{};
    EXPECT_EQ(sigaltstack(nullptr, &now), 0);
    return now;
}

bool isDisabled(const stack_t& stack) {
    return (stack.ss_flags & SS_DISABLE) != 0;
}

// Each case starts from the stack it names and puts back the one the test
// program had (AddressSanitizer sets one up before main).
class AlternateStackTest : public testing::TestWithParam<StackCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(sigaltstack(nullptr, &before_), 0);
        stack_t first{};
        if (GetParam().firstInPlace) {
            first.ss_sp = first_.data();
            first.ss_size = first_.size();
        } else {
            first.ss_flags = SS_DISABLE;
        }
        ASSERT_EQ(sigaltstack(&first, nullptr), 0);
    }

    void TearDown() override {
        stack_t back = before_;
        // The flags read back may hold SS_ONSTACK, which is no setting to pass in, so only
        // SS_DISABLE is kept.
        back.ss_flags &= SS_DISABLE;
        EXPECT_EQ(sigaltstack(&back, nullptr), 0);
    }

    // Lent to the kernel by address, so it has to live until TearDown has put the other stack
    // back; as a member it does.
    alignas(16) std::array<char, std::size_t{64} * 1024> first_{};

private:
    stack_t before_{};
};

TEST_P(AlternateStackTest, KeepsAStackInPlaceAndTakesAwayOnlyItsOwn) {
    const bool firstInPlace = GetParam().firstInPlace;
    {
        const AlternateStack stack;
        const stack_t during = currentStack();
        ASSERT_FALSE(isDisabled(during)) << "a stack is in place while it lives";
        EXPECT_EQ(during.ss_sp == first_.data(), firstInPlace)
            << "the stack in place while it lives";
    }
    const stack_t after = currentStack();
    EXPECT_EQ(isDisabled(after), !firstInPlace) << "the stack in place after its end";
    // Only an enabled stack has an address and size that mean anything.
    if (firstInPlace) {
        EXPECT_EQ(after.ss_sp, first_.data());
        EXPECT_EQ(after.ss_size, first_.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, AlternateStackTest,
                         testing::Values(StackCase{"AStackInPlaceFirst", true},
                                         StackCase{"NoStackFirst", false}),
                         [](const testing::TestParamInfo<StackCase>& stackCase) {
                             return std::string(stackCase.param.name);
                         });

} // namespace
