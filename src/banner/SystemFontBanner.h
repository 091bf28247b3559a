#pragma once

#include "core/Error.h"
#include "fonts/FontFinder.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

/// The pixel heights a system-font banner is drawn at.
inline constexpr int MinSystemFontSize = 8;
inline constexpr int MaxSystemFontSize = 64;
inline constexpr int DefaultSystemFontSize = 16;

/// The most pixels a system-font banner holds, blank ones within its rows included; a larger one is refused.
inline constexpr std::size_t MaxSystemBannerPixels = 8'000'000;

/// The most bytes the text of a system-font banner holds, every row with its line end; a larger one is refused.
inline constexpr std::size_t MaxSystemBannerBytes = 64u << 20;

/// The most characters that one character of the text may carry with it (combining marks, joiners, selectors): a
/// text with more is refused before it is shaped. Unicode's stream-safe text carries at most 30 marks in a row.
inline constexpr std::size_t MaxCombiningCharacters = 31;

/// What a banner from an installed font is drawn with.
struct SystemFontRequest {
    /// The family, by any of the names the font system knows it by (letter case ignored), UTF-8.
    std::string Family;
    /// The font's height in pixels, MinSystemFontSize to MaxSystemFontSize.
    int PixelSize = DefaultSystemFontSize;
    /// The character every ink pixel shows, UTF-8; unused when FillSelf is set.
    std::string Fill = "#";
    /// Every ink pixel of a glyph shows the text of the glyph's shaped cluster (a letter with its marks, a conjunct,
    /// a ligature); a mark without a letter shows on a dotted circle.
    bool FillSelf = false;
    /// A one-column fill is doubled so that a pixel is two columns wide, as square as a terminal cell allows.
    bool Square = false;
};

/// A drawn banner: its rows as UTF-8 without line ends, and the characters the font could not draw.
struct SystemFontBanner {
    std::vector<std::string> Rows;
    /// Each character the font lacks, once, in the order of the text; they were left blank.
    std::vector<std::string> Missing;
};

/// What the user is told about characters a banner left blank because the family lacks them.
Message MissingCharactersNotice(const std::string& family, const std::vector<std::string>& missing);

/// Checks a fill the user typed: exactly one visible character, with at most MaxCombiningCharacters joined to it.
/// Throws Error with the reason otherwise.
void CheckFill(std::string_view fill);

/// Draws the text with the family at the request's pixel height, without smoothing and with the font's bitmap
/// strikes where it has them, then writes every ink pixel as the fill and every other pixel as a blank. A fill two
/// columns wide (East Asian Wide or Fullwidth) makes every pixel two columns and a blank two spaces; so does Square.
/// Each line is split into runs by the Unicode bidirectional algorithm, laid out in visual order and shaped with the
/// font, which decides its glyphs and their places (joining, reordering, marks, kerning, ligatures). Lines of the
/// text are drawn one under the other with one empty row between; a right-to-left line ends at the right edge of the
/// widest line. Rows without ink above and below are dropped, columns without ink on the left are dropped, and every
/// row ends at its last ink pixel. Characters the font lacks are left blank: a gap of one em for a wide character,
/// half an em for any other. Throws Error for an unknown family, a size out of range or a bad fill, FormatError for a
/// character carrying more than MaxCombiningCharacters (found before anything is shaped) and for a banner beyond
/// MaxSystemBannerPixels or MaxSystemBannerBytes (the text is too long for the size).
SystemFontBanner DrawSystemFontBanner(std::string_view text, const SystemFontRequest& request);

} // namespace marquetrix
