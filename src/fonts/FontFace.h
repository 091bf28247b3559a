#pragma once

#include "fonts/FontFinder.h"

#include <cstdint>
#include <string>
#include <vector>

// FreeType's own types for a face and the library, named here so that this header needs no FreeType header.
struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace marquetrix {

/// How a glyph's pixels are drawn.
enum class GlyphDrawing {
    /// Smoothed: each pixel's coverage from 0 to 255.
    Smooth,
    /// Sharp, as a pixel font: no smoothing, the font's own hinting, its bitmap strike or colour glyph where it has
    /// one at the size; each pixel 0 or 255.
    Sharp,
};

/// A drawn glyph: its pixels row by row and where they stand against the pen (left) and the baseline (top, upwards).
struct GlyphBitmap {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Rows = 0;
    /// How far the pen moves, in whole pixels.
    int Advance = 0;
    std::vector<std::uint8_t> Coverage;
};

/// One face of an installed font, opened with FreeType, drawn at one pixel size at a time.
class FontFace {
public:
    /// Opens the face of `file`; `family` is the name the user gave, for messages. Throws Error when FreeType cannot
    /// start or read the file.
    FontFace(const SystemFontFile& file, const std::string& family);
    /// Finds the family (FindSystemFont) and opens its face.
    explicit FontFace(const std::string& family);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    /// Draws from now on at `pixels` high. Throws Error when the face has no such size.
    void SetPixelSize(int pixels);
    /// The advance of `c` at `pixels` high without hinting, in pixels, 0 when the face lacks it; the size stays.
    double UnhintedAdvance(char32_t c, int pixels);
    /// The face's ascent and descent at the current size, in whole pixels, rounded up.
    int Ascent() const noexcept;
    int Descent() const noexcept;

    /// The face's glyph for a code point, 0 when it has none.
    unsigned GlyphIndex(char32_t c) const noexcept;
    /// Draws a glyph at the current size; false when it will not load.
    bool Draw(unsigned glyph, GlyphDrawing drawing, GlyphBitmap& out) const;

    /// The face itself, for a shaper that reads the same face at the same size.
    FT_FaceRec_* Handle() const noexcept { return m_face; }

private:
    std::string m_family;
    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
};

} // namespace marquetrix
