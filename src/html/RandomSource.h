#pragma once

#include <cstdint>

namespace marquetrix {

/// The one random source of the process: a linear congruential generator whose state is 0 at start and is never
/// seeded from the clock or from anything else.
extern std::uint32_t RandomState;

/// One step of the generator on a given state: advances it and returns a number from 0 to n - 1 (the upper half of
/// the 64-bit product state * n).
inline std::uint32_t RandomBelowFrom(std::uint32_t& state, std::uint32_t n) noexcept
{
    state = state * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state) * n) >> 32);
}

/// Advances the process's state and returns a number from 0 to n - 1.
inline std::uint32_t RandomBelow(std::uint32_t n) noexcept
{
    return RandomBelowFrom(RandomState, n);
}

/// Puts the state back to its start value. Only tests call this; the program never does.
void ResetRandomStateForTests() noexcept;

} // namespace marquetrix
