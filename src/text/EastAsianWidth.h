#pragma once

namespace marquetrix {

/// The East Asian Width classes of Unicode: Neutral, Ambiguous, Halfwidth, Wide, Fullwidth and Narrow.
enum class EastAsianWidth { N, A, H, W, F, Na };

/// The East Asian Width class of a code point; code points beyond Unicode are Neutral.
EastAsianWidth EastAsianWidthOf(char32_t c) noexcept;

/// The columns a code point takes in a monospace East Asian font: 2 for Wide and Fullwidth, 1 for every other class
/// (Ambiguous included).
int ColumnsOf(char32_t c) noexcept;

/// The columns a code point takes in a terminal, as wcwidth counts them: none for a combining mark, a format
/// character (the soft hyphen and the marks of prepended concatenation, such as the Arabic number sign, excepted), a
/// control, and the Hangul vowels and final consonants that join the syllable before them; otherwise ColumnsOf.
int DisplayColumns(char32_t c) noexcept;

} // namespace marquetrix
