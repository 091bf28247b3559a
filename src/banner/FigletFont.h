#pragma once

#include "core/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marquetrix {

/// A FIGlet font file that cannot be drawn with; what() says what is wrong with it.
class FigletFontError : public FormatError {
public:
    using FormatError::FormatError;
};

/// One sub-character of a glyph row: a byte of a .flf font, a Unicode code point of a .tlf font. Bytes of a .tlf
/// font that are no UTF-8 are kept as FigletRawByte plus the byte, so they come out unchanged.
using FigletCell = char32_t;

/// A row of sub-characters.
using FigletRow = std::u32string;

/// The cell that stands for a .tlf byte that is not part of a valid UTF-8 sequence.
inline constexpr FigletCell FigletRawByte = 0xDC00;

/// How the font's bytes turn into sub-characters.
enum class FigletEncoding { Bytes, Utf8 };

/// One glyph: Height rows. Its width is the length of its first row, as the layout counts it.
struct FigletGlyph {
    std::vector<FigletRow> Rows;

    /// The number of sub-characters of the first row.
    std::size_t width() const noexcept { return Rows.empty() ? 0 : Rows.front().size(); }
};

/// The header's layout bits for the horizontal axis.
namespace FigletLayoutBits {
inline constexpr int Equal = 1;
inline constexpr int Underscore = 2;
inline constexpr int Hierarchy = 4;
inline constexpr int OppositePair = 8;
inline constexpr int BigX = 16;
inline constexpr int Hardblank = 32;
inline constexpr int Rules = 63;
inline constexpr int Kerning = 64;
inline constexpr int Smushing = 128;
} // namespace FigletLayoutBits

/// Where a font that ends before all of its required characters (32 to 126, then the seven German letters) ends.
struct FigletFontEnd {
    /// The number of the file's last line, from 1.
    std::size_t Line = 0;
    /// The first required character the font has no glyph for.
    std::int64_t Missing = 0;
};

/// A FIGlet (flf2a) or TOIlet (tlf2a) font as read from its file.
struct FigletFont {
    FigletEncoding Encoding = FigletEncoding::Bytes;
    FigletCell Hardblank = '$';
    std::int32_t Height = 1;
    std::int32_t Baseline = 0;
    std::int32_t MaxLength = 0;
    std::int32_t OldLayout = 0;
    std::int32_t CommentLines = 0;
    /// 0 draws left to right, 1 right to left.
    std::int32_t PrintDirection = 0;
    /// The full layout field, when the header has one.
    std::optional<std::int32_t> FullLayout;
    std::optional<std::int32_t> CodetagCount;
    /// The glyphs by character code (the Unicode code of the character); the last glyph given for a code wins.
    std::unordered_map<std::int64_t, FigletGlyph> Glyphs;
    /// Set when the file ends before all of the required characters: the glyphs before that point are kept.
    std::optional<FigletFontEnd> CutShort;

    /// The glyph of code, if the font has one.
    const FigletGlyph* glyph(std::int64_t code) const noexcept;

    /// The horizontal layout the font asks for by default: rule bits plus Kerning or Smushing, 0 for full width.
    int defaultLayout() const noexcept;

    /// Whether the font is drawn from right to left.
    bool rightToLeft() const noexcept { return PrintDirection == 1; }
};

/// Whether bytes begin like a FIGlet or TOIlet font: "flf2a" or "tlf2a" (a zip archive is not looked into).
bool IsFigletSignature(std::string_view bytes) noexcept;

/// Whether bytes are a zip archive, the compressed form of a font.
bool IsZipArchive(std::string_view bytes) noexcept;

/// The most bytes a FIGlet font file holds, and the most its zip archive unpacks to; real fonts stay far below.
inline constexpr std::size_t MaxFigletFontSize = 32u << 20;

/// The first file of a zip archive, unpacked. Throws FigletFontError when the archive is damaged, uses a method
/// other than store or deflate, or unpacks to more than maxSize bytes ("unpacks to more than a font can hold").
std::string UnpackFirstZipEntry(std::string_view archive, std::size_t maxSize = MaxFigletFontSize);

/// Reads a font from the bytes of its file, unpacking a zip archive first. Throws FigletFontError when the bytes
/// are no FIGlet font, its header is incomplete or its height is 0 or less (its glyphs would have no rows).
FigletFont ReadFigletFont(std::string_view bytes);

/// Reads the font file at path (a regular file of at most MaxFigletFontSize bytes); throws IoError, FileRefused or
/// FigletFontError, also for a file cut short before its first glyph. The reader's messages name the file in front:
/// "\"path\": ...".
FigletFont LoadFigletFont(const std::string& path);

/// What the user is told about the font file at path that ends before all of its required characters.
Message FigletFontEndNotice(const std::string& path, const FigletFontEnd& end);

/// Decodes one UTF-8 sequence at pos and moves pos past it; a byte that starts no valid sequence becomes
/// FigletRawByte plus the byte and pos moves past that byte alone.
FigletCell DecodeFigletUtf8(std::string_view text, std::size_t& pos) noexcept;

/// Turns a row of cells back into the bytes the font was written in.
void AppendFigletCells(std::string& out, const FigletRow& row, FigletEncoding encoding);

} // namespace marquetrix
