#pragma once

#include "banner/FigletFont.h"

#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

/// How glyphs are put side by side.
enum class FigletSpacing {
    FontDefault, ///< what the font's header asks for
    FullWidth,   ///< every glyph at its whole width
    Fitting,     ///< glyphs moved together until they touch
};

/// Where each printed row stands within the width.
enum class FigletAlignment {
    FontDefault, ///< left for left-to-right fonts, right for right-to-left ones
    Left,
    Center,
    Right,
};

/// The choices a banner is drawn with.
struct FigletSettings {
    /// The output width in columns; rows hold at most Width - 1 sub-characters. Below 1 counts as the default.
    int Width = 80;
    FigletSpacing Spacing = FigletSpacing::FontDefault;
    FigletAlignment Alignment = FigletAlignment::FontDefault;
};

/// The default output width.
inline constexpr int DefaultFigletWidth = 80;

/// The characters of a UTF-8 text by their Unicode codes, by which FIGlet and TOIlet fonts number their glyphs;
/// bytes that are no UTF-8 are left out.
std::u32string FigletCharacters(std::string_view text);

/// The characters of a UTF-8 text that the font has no glyph for, each once in the order of the text, as UTF-8:
/// none when the font has a glyph 0 to draw them with. Controls are not named.
std::vector<std::string> MissingFigletCharacters(const FigletFont& font, std::string_view text);

/// Draws a UTF-8 text in the font, each character by its Unicode code (FigletCharacters): glyphs fitted or smushed
/// as the settings and the font say, words wrapped at the width, a newline, CR, vertical tab or form feed starting a
/// new line, a tab drawn as a blank, other controls left out, characters the font lacks drawn as its glyph 0 or left
/// out. Every row ends with LF. Throws BannerTooLarge for a banner beyond MaxBannerBytes.
std::string DrawFiglet(const FigletFont& font, std::string_view text, const FigletSettings& settings = {});

} // namespace marquetrix
