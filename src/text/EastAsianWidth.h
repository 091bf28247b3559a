#pragma once

namespace marquetrix {

/// The East Asian Width classes of Unicode: Neutral, Ambiguous, Halfwidth, Wide, Fullwidth and Narrow.
enum class EastAsianWidth { N, A, H, W, F, Na };

/// The East Asian Width class of a code point; code points beyond Unicode are Neutral.
EastAsianWidth EastAsianWidthOf(char32_t c) noexcept;

/// The columns a code point takes in a monospace East Asian font: 2 for Wide and Fullwidth, 1 for every other class
/// (Ambiguous included).
int ColumnsOf(char32_t c) noexcept;

} // namespace marquetrix
