#pragma once

#include "art/ArtGlyphs.h"
#include "art/TextArt.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace marquetrix {

/// The symbols' coverage at the sampling resolution, laid out sample by sample for the matching loop.
struct SymbolMasks {
    std::int32_t count = 0;
    std::int32_t stride = 0;
    /// ArtSamples rows of `stride` values: the coverage of each symbol at that sample, as the eye sees it.
    std::vector<float> bySample;
    std::vector<float> sum;
    std::vector<float> sumSquares;
    /// Each symbol's own coverage, unblurred (ArtSamples values a symbol), and the sum of its squares: what the cell
    /// looks like from close up.
    std::vector<float> coverage;
    std::vector<float> sharpSquares;
    /// The best two colours of a symbol in closed form, for a quick lower bound on its error: with up and vp the
    /// cell's correlation with the symbol and with its ground, the least error is squares - (A up^2 - 2 B up vp +
    /// C vp^2 + D sums^2).
    std::vector<float> fitA, fitB, fitC, fitD;
    float brightest = 0;
};

/// How a glyph's coverage turns into the light the matcher compares with a picture.
enum class MaskLight {
    /// The coverage itself: a share of the foreground colour.
    Coverage,
    /// Light ink (the terminal's default foreground) on black, in linear light as a share of the ink.
    LightInk,
    /// Dark ink on white paper: how much light the ink takes away.
    DarkInk,
};

/// How the masks of a set are made: their light, how far the eye blurs them (in half cell widths) and how much the
/// unblurred outline counts beside the blurred look.
struct MaskLook {
    MaskLight Light = MaskLight::Coverage;
    float Blur = 0;
    float Sharp = 0;
    friend bool operator==(const MaskLook&, const MaskLook&) = default;
};

/// The symbols text art may use, their coverage and the masks the matcher compares each cell with: made once for a
/// set of symbols and a font family by whoever makes art with them (the tool once a run, the art panel again only
/// when the symbols or the family change), and shared read-only by every thread that makes art. The masks of each
/// look are made the first time they are asked for.
class SymbolMap {
public:
    /// The symbols of `symbols` drawn by `family` (see MakeArtGlyphs). Throws Error naming a family that fontconfig
    /// does not know.
    SymbolMap(ArtSymbols symbols, const std::string& family);
    SymbolMap(const SymbolMap&) = delete;
    SymbolMap& operator=(const SymbolMap&) = delete;

    ArtSymbols symbols() const noexcept { return m_symbols; }
    const std::string& family() const noexcept { return m_family; }
    /// True when the map was made for the symbols and the font family of `settings`.
    bool serves(const ArtSettings& settings) const noexcept
    {
        return settings.Symbols == m_symbols && settings.FontFamily == m_family;
    }
    const ArtGlyphs& glyphs() const noexcept { return m_glyphs; }
    /// The masks of the symbols in a look; safe to call from several threads at once.
    const SymbolMasks& masks(const MaskLook& look) const;

private:
    ArtSymbols m_symbols;
    std::string m_family;
    ArtGlyphs m_glyphs;
    mutable std::mutex m_masksLock;
    mutable std::vector<std::pair<MaskLook, std::unique_ptr<const SymbolMasks>>> m_masks;
};

} // namespace marquetrix
