#pragma once

#include "picture/Pixels.h"
#include "picture/PictureOpener.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marquetrix {

/// Which characters text art may use.
enum class ArtSymbols { Ascii, Blocks, Braille, All };

/// How many colours text art may use: none (light on dark, or dark on light when inverted), the 16 terminal colours,
/// the 256 of xterm, or 24-bit colour.
enum class ArtColors { None, Sixteen, TwoFiftySix, Full };

/// How what a cell cannot show is handed on to its neighbours.
enum class ArtDither { None, Ordered, Diffusion };

/// What the user chooses for a piece of text art.
struct ArtSettings {
    std::int32_t Columns = 80;
    ArtSymbols Symbols = ArtSymbols::Ascii;
    ArtColors Colors = ArtColors::None;
    /// Dark characters on a light ground (paper, a white page) instead of light on dark.
    bool Invert = false;
    ArtDither Dither = ArtDither::Diffusion;
    /// The monospace family whose glyph shapes the characters are chosen by.
    std::string FontFamily = "DejaVu Sans Mono";
    /// The ground the art is drawn on, when the user chose one; otherwise the ground follows Invert.
    std::optional<Rgb> Background;
};

/// One character cell: the character and, in colour modes, its foreground and background colours.
struct ArtCell {
    char32_t Symbol = U' ';
    Rgb Foreground;
    Rgb Background;
};

/// A grid of cells, row by row from the top.
struct ArtPicture {
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
    std::vector<ArtCell> Cells;
    /// True when the cells carry colours (any mode but ArtColors::None).
    bool Coloured = false;
    const ArtCell& At(std::int32_t x, std::int32_t y) const { return Cells[static_cast<std::size_t>(y) * Columns + x]; }
};

/// The widest text art, in characters.
inline constexpr std::int32_t MaxArtColumns = 4000;
/// The most rows of text art; a picture far taller than wide is squeezed to them.
inline constexpr std::int32_t MaxArtRows = 4000;

/// The rows of text art `columns` wide for a picture of width x height: round(columns x height / width / 2), at
/// least 1 and at most MaxArtRows, since a character cell is about twice as tall as wide.
std::int32_t ArtRows(std::int32_t columns, std::int32_t width, std::int32_t height);

/// Receives the art a band of rows at a time, top down: each band an ArtPicture of the art's columns and a few of its
/// rows.
using ArtBandFn = std::function<void(const ArtPicture& band)>;

/// A receiver of bands that appends each to `art`, which ends up whole.
ArtBandFn CollectArt(ArtPicture& art);

/// Text art of a picture file read through the picture opener with the given readers, handed to `band` a few rows at
/// a time as it is made, so that neither the picture nor the art is ever held whole (the tool passes its loaded
/// image-reader module, so that it never loads the GUI library itself). Throws the reader's errors naming the file,
/// and Error for a font family that fontconfig does not know.
void MakeArtFromFile(const std::string& path, const ArtSettings& settings, const PictureReaders& readers,
                     const ArtBandFn& band);

/// Text art of a picture file read through the given readers, whole (the window passes its own, ImageReaders).
/// Throws like the above.
ArtPicture MakeArtFromFile(const std::string& path, const ArtSettings& settings, const PictureReaders& readers);

/// The width a picture is decoded at, at least, for art `columns` wide (a JPEG's reduced scale).
constexpr std::int32_t ArtJpegColumns(std::int32_t columns) noexcept
{
    return columns * 6;
}

/// Text art of pixels already read, handed to `band` a few rows at a time. The work for each cell is the same however
/// far a small picture is enlarged: the picture is sampled, never enlarged first.
void MakeArt(const PixelSource& picture, const ArtSettings& settings, const ArtBandFn& band);

/// The art as UTF-8 text: "\n" line ends, every line exactly Columns characters wide (blanks kept).
std::string ArtText(const ArtPicture& art);

/// The art with terminal colour escapes per run of equal colours (24-bit, 256 or 16 as `colors` says), "ESC[0m" at
/// each line's end; plain text for ArtColors::None.
std::string ArtAnsi(const ArtPicture& art, ArtColors colors);

/// One UTF-8 page: the art in one <pre> of spans (one per run of equal colours), a monospace font, the page's
/// background the art's background. ArtHtmlStart, ArtHtmlRows of every band and ArtHtmlEnd give the same page a band
/// at a time; the start takes its colours from the first band.
std::string ArtHtml(const ArtPicture& art, const std::string& title);
std::string ArtHtmlStart(const ArtPicture& firstBand, const std::string& title);
std::string ArtHtmlRows(const ArtPicture& band);
std::string ArtHtmlEnd();

} // namespace marquetrix
