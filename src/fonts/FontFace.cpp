/*
 * Each FontFace owns one FreeType library instance and one face opened from it. SetPixelSize or
 * UnhintedAdvance sets the size that Ascent, Descent and Draw then read. Draw converts FreeType's
 * mono, grey or colour bitmap into one coverage byte per pixel, row by row.
 */
#include "fonts/FontFace.h"

#include "core/Error.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>

namespace marquetrix {

FontFace::FontFace(const SystemFontFile& file, const std::string& family) : m_family(family)
{
    if (FT_Init_FreeType(&m_library) != 0)
        throw Error(Message("The font system cannot start."));
    if (FT_New_Face(m_library, file.File.c_str(), file.Index, &m_face) != 0) {
        // The face failed to open, so the library started just above is released here; a
        // constructor that throws never reaches the destructor.
        FT_Done_FreeType(m_library);
        throw Error(Message("The font family '%1' cannot be read from %2.", family, file.File), file.File);
    }
}

FontFace::FontFace(const std::string& family) : FontFace(FindSystemFont(family), family)
{
}

FontFace::~FontFace()
{
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
}

void FontFace::SetPixelSize(int pixels)
{
    if (pixels <= 0 || FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixels)) != 0)
        throw Error(Message("The font family '%1' has no %2 pixel size.", m_family, pixels));
}

double FontFace::UnhintedAdvance(char32_t c, int pixels)
{
    if (pixels <= 0 || FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixels)) != 0 ||
        FT_Load_Char(m_face, c, FT_LOAD_NO_HINTING) != 0)
        return 0;
    // Advances are in 26.6 fixed point, that is, 1/64 pixel: an advance of 640 gives 10.0 pixels.
    return static_cast<double>(m_face->glyph->advance.x) / 64.0;
}

int FontFace::Ascent() const noexcept
{
    // Adding 63 before shifting by 6 rounds a 26.6 value up to whole pixels: an ascender of 641
    // gives 704 >> 6 = 11.
    return static_cast<int>((m_face->size->metrics.ascender + 63) >> 6);
}

int FontFace::Descent() const noexcept
{
    // The descender is negative below the baseline, so it is negated before rounding up: -130
    // gives (130 + 63) >> 6 = 3.
    return static_cast<int>((-m_face->size->metrics.descender + 63) >> 6);
}

unsigned FontFace::GlyphIndex(char32_t c) const noexcept
{
    return FT_Get_Char_Index(m_face, c);
}

bool FontFace::Draw(unsigned glyph, GlyphDrawing drawing, GlyphBitmap& out) const
{
    const bool sharp = drawing == GlyphDrawing::Sharp;
    const FT_Int32 flags = sharp ? FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_COLOR : FT_LOAD_RENDER;
    if (FT_Load_Glyph(m_face, glyph, flags) != 0)
        return false;
    const FT_GlyphSlot slot = m_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.Left = slot->bitmap_left;
    out.Top = slot->bitmap_top;
    out.Width = static_cast<int>(bitmap.width);
    out.Rows = static_cast<int>(bitmap.rows);
    // Adding 32 rounds to the nearest pixel: an advance of 600 (9.375 pixels) gives 632 >> 6 = 9.
    out.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out.Coverage.assign(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Rows), 0);
    for (int y = 0; y < out.Rows; ++y) {
        // A row's byte length (pitch) can be larger than its width, so rows are stepped by pitch
        // and not by Width.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.Width; ++x) {
            int value = 0;
            switch (bitmap.pixel_mode) {
            case FT_PIXEL_MODE_MONO:
                // Mono bitmaps pack eight pixels per byte, highest bit first: x = 10 reads byte 1
                // with the mask 0x80 >> 2 = 0x20.
                value = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
                break;
            case FT_PIXEL_MODE_GRAY:
                value = row[x];
                break;
            case FT_PIXEL_MODE_BGRA:
                value = row[x * 4 + 3];
                break;
            default:
                break;
            }
            if (sharp)
                value = value >= 128 ? 255 : 0;
            out.Coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width) +
                         static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(value);
        }
    }
    return true;
}

} // namespace marquetrix
