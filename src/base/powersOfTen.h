#ifndef INFIX_CALC_BASE_POWERS_OF_TEN_H
#define INFIX_CALC_BASE_POWERS_OF_TEN_H

#include <array>
#include <cstdint>

// 10^0 to 10^19, every power of ten that a 64-bit integer holds.
inline constexpr std::array<std::uint64_t, 20> powersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10; // wraps harmlessly after the last entry
    }
    return powers;
}();

#endif
