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

class SymbolMap;

/// Which characters text art may use: a set of classes of symbols, each bit one class.
enum class ArtSymbols : std::uint32_t {
    None = 0,
    /// The printable ASCII characters.
    Ascii = 1U << 0,
    /// The upper, lower, left and right half blocks and the full block.
    Half = 1U << 1,
    /// The quadrant blocks.
    Quarter = 1U << 2,
    /// The blocks of one to seven eighths of the cell.
    Eighth = 1U << 3,
    /// The light, medium and dark shades.
    Shade = 1U << 4,
    /// The sextants: the cell in 2 x 3 parts.
    Sextant = 1U << 5,
    /// The diagonal mosaics (wedges) beside the sextants.
    Wedge = 1U << 6,
    /// Box-drawing lines: straight, corners, crosses and diagonals.
    Box = 1U << 7,
    /// The braille patterns: 2 x 4 dots.
    Braille = 1U << 8,
    /// Stripes an eighth of the cell thick, across and down, at the eighths the eighth blocks leave out.
    Stripe = 1U << 9,
    /// Every block element U+2580 to U+259F.
    Blocks = Half | Quarter | Eighth | Shade,
    All = Ascii | Blocks | Sextant | Wedge | Box | Braille | Stripe,
};

constexpr ArtSymbols operator|(ArtSymbols a, ArtSymbols b) noexcept
{
    return static_cast<ArtSymbols>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr ArtSymbols operator&(ArtSymbols a, ArtSymbols b) noexcept
{
    return static_cast<ArtSymbols>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
/// The classes of All that are not in `a`.
constexpr ArtSymbols operator~(ArtSymbols a) noexcept
{
    return static_cast<ArtSymbols>(~static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(ArtSymbols::All));
}
/// True when `set` holds every class of `classes`.
constexpr bool HasSymbols(ArtSymbols set, ArtSymbols classes) noexcept
{
    return (set & classes) == classes;
}

/// The terminal's default foreground, a light grey on each channel: what monochrome art is drawn with on black.
inline constexpr std::uint8_t ArtLightInk = 0xE5;

/// The monospace family whose glyph shapes text art is matched to unless another is chosen.
inline constexpr char ArtDefaultFamily[] = "DejaVu Sans Mono";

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
    /// In colour modes, the ground the art is drawn on: transparent parts of the picture are blended onto it, and a
    /// blank cell shows it. Unset: black, or white when inverted.
    std::optional<Rgb> Background;
    /// In colour modes, only foreground colours are written, for a terminal that keeps its own background: every
    /// cell is chosen as if drawn on the ground above.
    bool ForegroundOnly = false;
    /// The monospace family whose glyph shapes the characters are chosen by.
    std::string FontFamily = ArtDefaultFamily;
    /// A character cell's width over its height: the rows are counted from it so that the art keeps the picture's
    /// shape.
    double CellRatio = 0.5;
    /// The most rows (0: no bound but MaxArtRows); art of the picture's shape that would be taller gets fewer columns.
    std::int32_t MaxRows = 0;
    /// Columns x MaxRows exactly, whatever the picture's shape (with MaxRows set).
    bool Stretch = false;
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
    /// In colour modes, the ground the art was made for (each cell's background is this one with ForegroundOnly).
    Rgb Ground;
    /// True when only the foreground colours are to be written: the terminal's own background is the ground.
    bool ForegroundOnly = false;
    const ArtCell& At(std::int32_t x, std::int32_t y) const { return Cells[static_cast<std::size_t>(y) * Columns + x]; }
};

/// The widest text art, in characters.
inline constexpr std::int32_t MaxArtColumns = 4000;
/// The most rows of text art; a picture far taller than wide is squeezed to them.
inline constexpr std::int32_t MaxArtRows = 4000;

/// The rows of text art `columns` wide for a picture of width x height: round(columns x height / width / 2), at
/// least 1 and at most MaxArtRows, since a character cell is about twice as tall as wide.
std::int32_t ArtRows(std::int32_t columns, std::int32_t width, std::int32_t height);

/// The ground art is drawn on: the chosen background, else white for inverted art and black otherwise.
Rgb ArtGround(const ArtSettings& settings);

/// The columns and rows of a piece of text art.
struct ArtSize {
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
};

/// The size of the art of a picture of width x height under `settings`: Columns wide and of the picture's shape (rows
/// = round(columns x CellRatio x height / width), 1 to MaxArtRows); when that is more than MaxRows, MaxRows rows and
/// the columns of the shape (at least 1); with Stretch, Columns x MaxRows.
ArtSize ArtSizeFor(const ArtSettings& settings, std::int32_t width, std::int32_t height);

/// Receives the art a band of rows at a time, top down: each band an ArtPicture of the art's columns and a few of its
/// rows.
using ArtBandFn = std::function<void(const ArtPicture& band)>;

/// A receiver of bands that appends each to `art`, which ends up whole.
ArtBandFn CollectArt(ArtPicture& art);

/// Text art of a picture file read through the picture opener with the given readers, handed to `band` a few rows at
/// a time as it is made, so that neither the picture nor the art is ever held whole (the tool passes its loaded
/// image-reader module, so that it never loads the GUI library itself); the symbols are those of `symbols`, which
/// must serve the settings. Throws the reader's errors naming the file.
void MakeArtFromFile(const std::string& path, const ArtSettings& settings, const SymbolMap& symbols,
                     const PictureReaders& readers, const ArtBandFn& band, std::int32_t threads = 0);

/// Text art of a picture file read through the given readers, whole (the window passes its own, ImageReaders).
/// Throws like the above.
ArtPicture MakeArtFromFile(const std::string& path, const ArtSettings& settings, const SymbolMap& symbols,
                           const PictureReaders& readers);

/// The two above with symbols of their own, made for this art alone; these also throw Error for a font family that
/// fontconfig does not know.
void MakeArtFromFile(const std::string& path, const ArtSettings& settings, const PictureReaders& readers,
                     const ArtBandFn& band);
ArtPicture MakeArtFromFile(const std::string& path, const ArtSettings& settings, const PictureReaders& readers);

/// The width a picture is decoded at, at least, for art `columns` wide (a JPEG's reduced scale).
constexpr std::int32_t ArtJpegColumns(std::int32_t columns) noexcept
{
    return columns * 6;
}

/// Text art of pixels already read, handed to `band` a few rows at a time, in the symbols of `symbols` (made for the
/// settings' symbols and font family). The work for each cell is the same however far a small picture is enlarged:
/// the picture is sampled, never enlarged first. The cells are matched by `threads` threads (0: one a processor), and
/// are the same whatever their number.
void MakeArt(const PixelSource& picture, const ArtSettings& settings, const SymbolMap& symbols, const ArtBandFn& band,
             std::int32_t threads = 0);

/// The same with symbols made for this art alone. Throws Error for a font family that fontconfig does not know.
void MakeArt(const PixelSource& picture, const ArtSettings& settings, const ArtBandFn& band);

/// The art as UTF-8 text: "\n" line ends, every line exactly Columns characters wide (blanks kept).
std::string ArtText(const ArtPicture& art);

/// The art with terminal colour escapes per run of equal colours (24-bit, 256 or 16 as `colors` says), "ESC[0m" at
/// each line's end; plain text for ArtColors::None. Art made for the foreground only sets no background colour.
std::string ArtAnsi(const ArtPicture& art, ArtColors colors);

/// One UTF-8 page: the art in one <pre> of spans (one per run of equal colours), a monospace font, the page's
/// background the art's background. ArtHtmlStart, ArtHtmlRows of every band and ArtHtmlEnd give the same page a band
/// at a time; the start takes its colours from the first band.
std::string ArtHtml(const ArtPicture& art, const std::string& title);
std::string ArtHtmlStart(const ArtPicture& firstBand, const std::string& title);
std::string ArtHtmlRows(const ArtPicture& band);
std::string ArtHtmlEnd();

} // namespace marquetrix
