#pragma once

#include "art/TextArt.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

/// Samples across and down a character cell: each cell of the picture is matched at this resolution.
inline constexpr int ArtSampleColumns = 8;
inline constexpr int ArtSampleRows = 16;
inline constexpr int ArtSamples = ArtSampleColumns * ArtSampleRows;

/// The pixels of the terminal cell the glyphs are drawn in: a common 8 x 16 cell.
inline constexpr int ArtCellPixelWidth = 8;
inline constexpr int ArtCellPixelHeight = 16;

/// The look of every symbol of a set: its coverage of the cell at the sampling resolution.
struct ArtGlyphs {
    std::vector<char32_t> Symbols;
    /// Coverage of each symbol as a terminal draws it over a cell of ArtCellPixelWidth x ArtCellPixelHeight pixels,
    /// 0 (background) to 1 (foreground), row by row.
    std::vector<std::vector<float>> Pixels;
};

/// A class of symbols by the name a user gives it.
struct ArtSymbolClass {
    std::string_view Name;
    ArtSymbols Value;
    std::string_view Description;
};

/// Every class of symbols a user can name, single classes first and then the groups.
std::span<const ArtSymbolClass> ArtSymbolClasses();

/// Reads a list of classes: a class to start from, then classes added with "+" or taken away with "-", as in
/// "blocks+braille-shade". Nothing for an unknown or missing name or a list that leaves no symbols.
std::optional<ArtSymbols> ParseArtSymbols(std::string_view list);

/// The names of every class, as "a, b, c or d", for help texts and messages.
std::string ArtSymbolClassNames();

/// True for the letters and digits of ASCII.
constexpr bool IsArtLetter(char32_t c) noexcept
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

/// The symbols of a set with their coverage: block elements, sextants, wedges and braille as exact cell fractions
/// (as terminals draw them themselves), the others drawn by the family's regular face with FreeType at the size whose
/// advance fills the cell. Symbols the font lacks are left out; the blank is always the first. Throws Error naming a
/// family that fontconfig does not know.
ArtGlyphs MakeArtGlyphs(ArtSymbols symbols, const std::string& family);

/// The exact coverage of a sextant U+1FB00 to U+1FB3B, a diagonal mosaic U+1FB3C to U+1FB6F or a stripe U+1FB70 to
/// U+1FB7B over a cell of
/// width x height pixels, row by row: each pixel the share of it the shape covers.
std::vector<float> MosaicCoverage(char32_t symbol, int width, int height);

/// The exact coverage of a block element U+2580 to U+259F over a cell of width x height pixels, row by row.
std::vector<float> BlockElementCoverage(char32_t symbol, int width, int height);

/// The coverage of a braille pattern U+2800 to U+28FF over a cell of width x height pixels, row by row: its dots as
/// squares at the centres of a 2 x 4 grid, for a family that lacks the patterns.
std::vector<float> BrailleCoverage(char32_t symbol, int width, int height);

} // namespace marquetrix
