#pragma once

#include <cstdint>

namespace marquetrix {

/// The one random source of the process: a linear congruential generator whose state is 0 at start and is never
/// seeded from the clock or from anything else.
extern std::uint32_t RandomState;

/// Advances the state and returns a number from 0 to n - 1 (the upper half of the 64-bit product state * n).
inline std::uint32_t RandomBelow(std::uint32_t n) noexcept
{
    RandomState = RandomState * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(RandomState) * n) >> 32);
}

/// Puts the state back to its start value. Only tests call this; the program never does.
void ResetRandomStateForTests() noexcept;

} // namespace marquetrix
