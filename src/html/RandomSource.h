#pragma once

#include <cstdint>

namespace marquetrix {

/// One step of the generator on a given state: advances it and returns a number from 0 to n - 1 (the upper half of
/// the 64-bit product state * n).
inline std::uint32_t RandomBelowFrom(std::uint32_t& state, std::uint32_t n) noexcept
{
    state = state * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state) * n) >> 32);
}

/// The converter's random source: a linear congruential generator whose state is 0 when it is made and is never
/// seeded from the clock or from anything else. The program keeps one for its whole run, so that the random letters
/// and digits of successive pages continue one sequence.
struct RandomSource {
    std::uint32_t State = 0;

    /// Advances the state and returns a number from 0 to n - 1.
    std::uint32_t Below(std::uint32_t n) noexcept { return RandomBelowFrom(State, n); }
};

} // namespace marquetrix
