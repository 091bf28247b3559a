#pragma once

#include "core/Error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

/// Which letters a banner font draws, as its case line tells.
enum class CaseRule { Small, Big, None };

/// What the first lines of a font file say about the whole font.
struct FontHeader {
    std::int32_t Height = 0;
    marquetrix::CaseRule CaseRule = marquetrix::CaseRule::None;
};

/// The rows a banner can hold; a font with taller glyphs is refused.
inline constexpr std::int32_t MaxBannerLines = 15;

/// The most bytes a banner of our fonts or of a FIGlet font may hold; no screen shows more.
inline constexpr std::size_t MaxBannerBytes = 64u << 20;

/// A banner that would hold more than MaxBannerBytes: a text too long for a font with very wide glyphs.
class BannerTooLarge : public Error {
public:
    BannerTooLarge()
        : Error(Message("The banner would be larger than %1 MiB: use a shorter text or another font.",
                        MaxBannerBytes >> 20))
    {
    }
};

/// The most bytes a font file of ours may hold; the six fonts are a few kilobytes.
inline constexpr std::uint64_t MaxBannerFontSize = 16u << 20;

/// The key that opens the height line; the number is read from the byte after it.
inline constexpr std::string_view HeightKey = "fontheight=";

/// What the banner maker tells the user about a font it will not draw with.
inline constexpr char FontRefusedMessage[] = "There is something wrong in the extended file.";

/// A font that has no height line, or glyphs taller than a banner: shown as a notice, not as an error box.
class FontRefused : public FormatError {
public:
    FontRefused() : FormatError(FontRefusedMessage) {}
    /// The refusal of the font file at path, which the message names in front: "\"path\": ...".
    explicit FontRefused(const std::string& path)
        : FormatError(Message("\"%1\": %2", path, Message::Plain(FontRefusedMessage)), path)
    {
    }
};

/// The file of font number index (0 to 5) in a Fonts folder.
std::string FontFileName(const std::string& fontsFolder, int index);

/// The marker that opens the glyph block of byte c: "[~", c, "]".
std::string GlyphMarker(unsigned char c);

/// Parses a signed 32-bit decimal: blanks in front and one sign allowed, nothing after the digits.
/// Throws FormatError "'<text>' is not a valid integer value." otherwise.
std::int32_t ParseHeight(std::string_view text);

/// Height and case rule of a font from its lines. Throws FontRefused when no line holds the height key or the
/// height exceeds MaxBannerLines, FormatError when the height is no number.
FontHeader ReadFontHeader(const std::vector<std::string>& lines);

/// The rows of the glyph of byte c: the h lines after the first line holding its marker, empty strings past the end
/// of the font or when no line holds the marker; none when h is 0 or less.
std::vector<std::string> FindGlyph(const std::vector<std::string>& lines, unsigned char c, std::int32_t h);

/// Where every byte's marker line is, found in one pass over the font; the first line holding a marker wins, as
/// FindGlyph's search does.
class GlyphIndex {
public:
    explicit GlyphIndex(const std::vector<std::string>& lines);

    /// The number of the line (0-based) holding the marker of c, if any.
    std::optional<std::size_t> markerLine(unsigned char c) const noexcept;

private:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::array<std::size_t, 256> m_line;
};

} // namespace marquetrix
