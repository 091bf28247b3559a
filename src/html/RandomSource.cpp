/*
 * Defines a global 32-bit state at zero and a reset for tests.
 */
#include "html/RandomSource.h"

namespace marquetrix {

std::uint32_t RandomState = 0;

void ResetRandomStateForTests() noexcept
{
    RandomState = 0;
}

} // namespace marquetrix
