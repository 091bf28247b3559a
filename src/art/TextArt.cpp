#include "art/TextArt.h"

#include "art/ArtGlyphs.h"
#include "art/ArtPalette.h"
#include "art/ArtSampler.h"
#include "art/SymbolMap.h"
#include "core/RegularFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace marquetrix {

namespace {

// The threshold of ordered dithering at a cell, -0.5 to 0.5 over a 4 x 4 tile: a level between two steps takes the
// upper one in a share of the tile's cells as large as its distance from the lower one.
float orderedThreshold(std::int32_t x, std::int32_t y)
{
    static constexpr float bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (bayer[y % 4][x % 4] + 0.5F) / 16.0F - 0.5F;
}

// The terminal's default foreground (light grey): what monochrome art is drawn with on black.
constexpr std::uint8_t MonoForeground = ArtLightInk;

// Cell rows resampled and matched at a time: 8, fewer for wide art, so that a band's samples stay near 12 MB.
std::int32_t bandRows(std::int32_t columns)
{
    return std::clamp<std::int32_t>(4000 / std::max<std::int32_t>(columns, 1), 2, 8);
}

// The resolution of the brightness histogram that finds a monochrome picture's gain.
constexpr int GainBins = 1 << 14;

// How far the eye blurs a cell at reading distance, in half cell widths: the matching compares symbols and picture
// blurred alike, so that a symbol is chosen for what it looks like from there rather than for a pixel-exact outline.
constexpr float MonoBlur = 1.0F;
constexpr float ColourBlur = 0.5F;
// In 24-bit colour, where any colour can be had and nothing is dithered, finer: a thin line then keeps its place (a
// stripe where it is) instead of spreading into a pale band. The palettes need the wider blur to mix their colours.
constexpr float FullColourBlur = 0.3F;
// How much the outline itself counts beside the blurred look in monochrome, where the symbol's shape is all there is.
constexpr float MonoSharp = 0.1F;

// A letter or digit among other kinds of symbols is chosen only where it draws the cell clearly better than all of
// them: its error is raised by this share of the cell's own spread (with a floor for flat cells). Letters scattered
// over a photograph read as noise, not as the picture's shapes; other ASCII (a backtick for a line, a caret for an
// edge) is held back less.
constexpr float LetterMargin = 0.2F;
constexpr float PunctuationMargin = 0.1F;

// Colour sets larger than this are first narrowed to the ShortList symbols that best draw the cell's brightness.
constexpr std::int32_t ShortListAbove = 160;
constexpr int ShortList = 16;

// A dim monochrome picture is stretched until this share of its cells is within the symbols' range, at most by
// MaxMonoGain.
constexpr float BrightCells = 0.95F;
constexpr float MaxMonoGain = 2.0F;

// ThreadSanitizer cannot run the resolver that picks a clone: the loader calls it before the sanitizer is set up.
#if defined(__SANITIZE_THREAD__)
#define MARQUETRIX_CPU_CLONES
#else
#define MARQUETRIX_CPU_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// Eight lanes of floats, for the correlation's sums (two halves where the processor has no eight-lane registers).
typedef float Lanes __attribute__((vector_size(32)));

// The correlations of 8 x `Blocks` symbols from s0 on with `Planes` planes of the cell's values, added up in
// registers sample by sample in the same order as one symbol at a time would.
template <int Planes, int Blocks>
__attribute__((always_inline)) inline void correlateBlock(const float* masks, std::int32_t stride, const float* values,
                                                          float* out, std::int32_t s0)
{
    Lanes sums[Planes][Blocks] = {};
    for (int i = 0; i < ArtSamples; ++i) {
        const float* row = masks + static_cast<std::ptrdiff_t>(i) * stride + s0;
        for (int k = 0; k < Blocks; ++k) {
            Lanes mask;
            __builtin_memcpy(&mask, row + 8 * k, sizeof mask);
            for (int p = 0; p < Planes; ++p)
                sums[p][k] += mask * values[p * ArtSamples + i];
        }
    }
    for (int p = 0; p < Planes; ++p) {
        for (int k = 0; k < Blocks; ++k)
            __builtin_memcpy(out + static_cast<std::ptrdiff_t>(p) * stride + s0 + 8 * k, &sums[p][k], sizeof(Lanes));
    }
}

template <int Planes>
__attribute__((always_inline)) inline void correlatePlanes(const float* masks, std::int32_t stride, const float* values,
                                                           float* out)
{
    // The masks' stride is a multiple of 8.
    constexpr int Wide = Planes == 1 ? 4 : 2;
    std::int32_t s = 0;
    for (; s + 8 * Wide <= stride; s += 8 * Wide)
        correlateBlock<Planes, Wide>(masks, stride, values, out, s);
    for (; s < stride; s += 8)
        correlateBlock<Planes, 1>(masks, stride, values, out, s);
}

// For every symbol, the sum of its coverage times the cell's values: out[s] = sum_i mask[i][s] * v[i] for one or
// three planes of values. This loop is where the time goes: the sums of a few symbols at a time stay in registers
// while the samples go by.
MARQUETRIX_CPU_CLONES void correlate(const float* masks, std::int32_t stride, const float* values, int planes,
                                     float* out)
{
    if (planes == 1)
        correlatePlanes<1>(masks, stride, values, out);
    else
        correlatePlanes<3>(masks, stride, values, out);
}

// The encoded level, 0 to 1, of linear light.
float encodedLevel(float linear)
{
    const float v = std::clamp(linear, 0.0F, 1.0F);
    return v <= 0.0031308F ? v * 12.92F : 1.055F * std::pow(v, 1 / 2.4F) - 0.055F;
}

// encodedLevel by a table of EncodedSteps + 2 values, interpolated: the colour modes convert every sample.
constexpr int EncodedSteps = 4096;
const float* encodedTable()
{
    static const std::vector<float> table = [] {
        std::vector<float> t(EncodedSteps + 2);
        for (int i = 0; i <= EncodedSteps + 1; ++i)
            t[static_cast<std::size_t>(i)] = encodedLevel(static_cast<float>(i) / EncodedSteps);
        return t;
    }();
    return table.data();
}

// Turns `count` values of linear light into encoded levels by the table.
void encodeLevelsOneByOne(float* values, std::size_t count, const float* table)
{
    for (std::size_t k = 0; k < count; ++k) {
        const float at = std::clamp(values[k], 0.0F, 1.0F) * EncodedSteps;
        const int i = static_cast<int>(at);
        const float f = at - static_cast<float>(i);
        values[k] = table[i] + f * (table[i + 1] - table[i]);
    }
}

#if defined(__x86_64__)
// The same eight at a time, each lane computed exactly as above.
__attribute__((target("avx2"))) void encodeLevelsInLanes(float* values, std::size_t count, const float* table)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0F);
    const __m256 steps = _mm256_set1_ps(static_cast<float>(EncodedSteps));
    std::size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        __m256 v = _mm256_loadu_ps(values + k);
        // std::clamp: below 0 is 0, then above 1 is 1.
        v = _mm256_blendv_ps(v, zero, _mm256_cmp_ps(v, zero, _CMP_LT_OQ));
        v = _mm256_blendv_ps(v, one, _mm256_cmp_ps(one, v, _CMP_LT_OQ));
        const __m256 at = _mm256_mul_ps(v, steps);
        const __m256i i = _mm256_cvttps_epi32(at);
        const __m256 f = _mm256_sub_ps(at, _mm256_cvtepi32_ps(i));
        const __m256 low = _mm256_i32gather_ps(table, i, 4);
        const __m256 high = _mm256_i32gather_ps(table + 1, i, 4);
        _mm256_storeu_ps(values + k, _mm256_add_ps(low, _mm256_mul_ps(f, _mm256_sub_ps(high, low))));
    }
    encodeLevelsOneByOne(values + k, count - k, table);
}
#endif

void encodeLevels(float* values, std::size_t count, const float* table)
{
#if defined(__x86_64__)
    static const bool lanes = __builtin_cpu_supports("avx2");
    if (lanes) {
        encodeLevelsInLanes(values, count, table);
        return;
    }
#endif
    encodeLevelsOneByOne(values, count, table);
}

// A cell's mean colour in encoded levels and how much it varies: the largest of its channels' standard deviations.
struct CellTone {
    std::array<float, 3> mean{};
    float spread = 0;
    // Inside an area of one colour, where the nearest palette colour throughout is cleaner than a pattern.
    bool flat = false;
};

// Colour diffusion, in palette steps: a neighbour whose tone is this far from a cell's, or whose own cell varies
// this much, is across an edge; residues below the smallest share are dropped and a carry is held within MaxCarry.
constexpr float DiffusionEdge = 0.6F;
constexpr float SmallestResidue = 0.06F;
constexpr float MaxCarry = 0.5F;
// The share of a residue handed on: a little is let go, so that it never builds up over a large area.
constexpr float DiffusionKept = 0.9F;
// Cells within this many encoded levels of each other, each with no more variation, are one flat area.
constexpr float FlatLevels = 0.6F / 255.0F;
// A cell whose channels' means are within this of each other is grey.
constexpr float GreyChroma = 0.04F;

// How much a palette candidate's unblurred error counts beside its blurred one.
constexpr float SharpWeight = 0.5F;

// The sum of ArtSamples values and of their squares, added in eight lanes so that the loop is vectorised.
std::pair<float, float> sumAndSquares(const float* v)
{
    std::array<float, 8> sum{};
    std::array<float, 8> squares{};
    for (int i = 0; i < ArtSamples; i += 8) {
        for (std::size_t k = 0; k < 8; ++k) {
            sum[k] += v[static_cast<std::size_t>(i) + k];
            squares[k] += v[static_cast<std::size_t>(i) + k] * v[static_cast<std::size_t>(i) + k];
        }
    }
    float s = 0;
    float q = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        s += sum[k];
        q += squares[k];
    }
    return {s, q};
}

// The sum of a[i] b[i] over ArtSamples values, in eight lanes.
float dotSamples(const float* a, const float* b)
{
    std::array<float, 8> sum{};
    for (int i = 0; i < ArtSamples; i += 8) {
        for (std::size_t k = 0; k < 8; ++k)
            sum[k] += a[static_cast<std::size_t>(i) + k] * b[static_cast<std::size_t>(i) + k];
    }
    float s = 0;
    for (const float v : sum)
        s += v;
    return s;
}

struct Fit {
    float error = std::numeric_limits<float>::max();
    std::array<float, 3> fore{};
    std::array<float, 3> back{};
};

// Per-channel weights of the colour error: green counts most for the eye, blue least.
constexpr std::array<float, 3> ChannelWeight = ArtChannelWeights;

// The error of one channel of a cell drawn by a symbol in `fore` over `back`: the sum over the cell of (sample -
// model)^2, from the cell's sum of squares, its correlations with the symbol's coverage a (up) and with the rest of
// the cell 1 - a (vp), and the symbol's own sums of a^2 (uu), a (1 - a) (uv) and (1 - a)^2 (vv).
inline float pairError(float squares, float up, float vp, float uu, float uv, float vv, float fore, float back)
{
    return squares - 2 * (back * vp + fore * up) + vv * back * back + 2 * uv * back * fore + uu * fore * fore;
}

// The look of the masks the matcher compares cells with under `settings`.
MaskLook maskLook(const ArtSettings& settings)
{
    if (settings.Colors != ArtColors::None)
        return {MaskLight::Coverage, settings.Colors == ArtColors::Full ? FullColourBlur : ColourBlur, 0};
    return {settings.Invert ? MaskLight::DarkInk : MaskLight::LightInk, MonoBlur, MonoSharp};
}

class Matcher {
public:
    Matcher(const ArtSettings& settings, const SymbolMap& symbols)
        : m_settings(settings), m_glyphs(&symbols.glyphs()), m_masks(symbols.masks(maskLook(settings)))
    {
        // ASCII is held back only where there is something else to draw with.
        m_margin.assign(m_glyphs->Symbols.size(), 0.0F);
        if ((settings.Symbols & ~ArtSymbols::Ascii) != ArtSymbols::None) {
            for (std::size_t s = 0; s < m_margin.size(); ++s) {
                const char32_t c = m_glyphs->Symbols[s];
                m_margin[s] = IsArtLetter(c) ? LetterMargin : c > U' ' && c < 0x7F ? PunctuationMargin : 0.0F;
            }
        }
        m_coloured = settings.Colors != ArtColors::None;
        if (!m_coloured) {
            // Light ink on black, or dark ink on white paper, where the masks are how much light the ink takes away.
            m_ink = settings.Invert ? 1.0F : ArtSampler::Linear(MonoForeground);
        }
        m_reach = m_ink * m_masks.brightest;
        if (settings.Colors == ArtColors::Sixteen)
            m_palette = &Palette16();
        else if (settings.Colors == ArtColors::TwoFiftySix)
            m_palette = &Palette256();
        m_groundRgb = ArtGround(settings);
        m_ground = {m_groundRgb.red / 255.0F, m_groundRgb.green / 255.0F, m_groundRgb.blue / 255.0F};
        m_foregroundOnly = m_coloured && settings.ForegroundOnly;
        // The symbol that covers most of its cell: a cell of one colour over a ground it cannot change.
        float most = 0;
        for (std::int32_t s = 1; s < m_masks.count; ++s) {
            if (m_masks.sum[static_cast<std::size_t>(s)] > most) {
                most = m_masks.sum[static_cast<std::size_t>(s)];
                m_solid = s;
            }
        }
        for (std::int32_t s = 0; s < m_masks.count; ++s) {
            const char32_t c = m_glyphs->Symbols[static_cast<std::size_t>(s)];
            if (c >= 0x2591 && c <= 0x2593)
                m_shades.push_back(s);
        }
        m_widenLines = !m_coloured && !settings.Invert && (settings.Symbols & ~ArtSymbols::Ascii) == ArtSymbols::None;
    }

    /// The typical step between neighbouring palette colours, in encoded levels 0 to 1.
    float paletteStep() const noexcept { return m_settings.Colors == ArtColors::Sixteen ? 1.0F / 3.0F : 0.16F; }

    /// The tone of a cell whose samples (three planes) are in encoded levels.
    static CellTone toneOf(const float* cell)
    {
        CellTone tone;
        for (int c = 0; c < 3; ++c) {
            const float* plane = cell + c * ArtSamples;
            const auto [sum, squares] = sumAndSquares(plane);
            const float mean = sum / ArtSamples;
            tone.mean[static_cast<std::size_t>(c)] = mean;
            tone.spread = std::max(tone.spread, std::sqrt(std::max(0.0F, squares / ArtSamples - mean * mean)));
        }
        return tone;
    }

    bool coloured() const noexcept { return m_coloured; }
    /// How much brighter than itself a monochrome picture is drawn: a dim picture is stretched to the symbols' range.
    void setGain(float gain) noexcept { m_gain = gain; }
    bool diffuses() const noexcept
    {
        return m_settings.Dither == ArtDither::Diffusion && m_settings.Colors != ArtColors::Full;
    }

    /// Matches one monochrome cell whose samples are in `cell` (three planes of ArtSamples), adding `carry` (what
    /// earlier cells could not show) to it; gives what this cell could not show.
    std::array<float, 3> match(float* cell, const std::array<float, 3>& carry, std::int32_t x, std::int32_t y,
                               ArtCell& out, std::vector<float>& scratch) const
    {
        scratch.resize(static_cast<std::size_t>(m_masks.stride) * 3);
        return matchGrey(cell, carry, x, y, out, scratch);
    }

private:
    // A symbol's error as it ranks: ASCII's raised by a share of the cell's own spread (`spread`).
    float ranked(std::int32_t s, float error, float spread) const
    {
        return error + m_margin[static_cast<std::size_t>(s)] * spread;
    }

    std::array<float, 3> matchGrey(float* cell, const std::array<float, 3>& carry, std::int32_t x, std::int32_t y,
                                   ArtCell& out, std::vector<float>& scratch) const
    {
        float* grey = cell;
        float offset = carry[0];
        if (m_settings.Dither == ArtDither::Ordered) {
            offset += orderedThreshold(x, y) * m_reach / 6.0F;
        }
        const float scale = m_gain * m_reach;
        float total = 0;
        for (int i = 0; i < ArtSamples; ++i) {
            float t = 0.2126F * cell[i] + 0.7152F * cell[ArtSamples + i] + 0.0722F * cell[2 * ArtSamples + i];
            if (m_settings.Invert)
                t = 1.0F - t;
            grey[i] = t * scale + offset;
            total += grey[i];
        }
        if (m_widenLines)
            total = widenDarkLines(grey, total);
        float squares = 0;
        for (int i = 0; i < ArtSamples; ++i)
            squares += grey[i] * grey[i];
        correlate(m_masks.bySample.data(), m_masks.stride, grey, 1, scratch.data());
        const float spread = squares - total * total / ArtSamples + m_reach * m_reach * ArtSamples / 16;
        std::int32_t best = 0;
        float bestError = std::numeric_limits<float>::max();
        for (std::int32_t s = 0; s < m_masks.count; ++s) {
            const float error = ranked(s,
                                       squares - 2 * m_ink * scratch[static_cast<std::size_t>(s)] +
                                           m_ink * m_ink * m_masks.sumSquares[static_cast<std::size_t>(s)],
                                       spread);
            if (error < bestError - 1e-5F * (squares + 1e-3F)) {
                bestError = error;
                best = s;
            }
        }
        out.Symbol = m_glyphs->Symbols[static_cast<std::size_t>(best)];
        const Rgb light{MonoForeground, MonoForeground, MonoForeground};
        out.Foreground = m_settings.Invert ? Rgb{} : light;
        out.Background = m_settings.Invert ? Rgb{255, 255, 255} : Rgb{};
        if (m_settings.Dither != ArtDither::Diffusion)
            return {};
        const float shown = m_ink * m_masks.sum[static_cast<std::size_t>(best)];
        const float residue = (total - shown) / ArtSamples - (offset - carry[0]);
        return {residue, 0, 0};
    }

    // Light on dark, a thin dark line on a bright ground is a sliver of a cell a little less bright than its
    // neighbours, which no symbol draws: every sample much darker than one beside it becomes as dark as that one,
    // so that the line is drawn as a gap of a stroke's width where it runs. Gives the cell's new total.
    float widenDarkLines(float* grey, float total) const
    {
        std::array<float, ArtSamples> g{};
        std::copy(grey, grey + ArtSamples, g.begin());
        const float step = LineContrast * m_reach;
        // Only on a bright ground, and only where the dark is a minority: elsewhere (a photograph's shadows and
        // textures) widening would only darken the picture.
        const float bright = *std::max_element(g.begin(), g.end());
        if (bright < LineGround * m_reach)
            return total;
        const auto dark = std::count_if(g.begin(), g.end(), [&](float v) { return v < bright - step; });
        if (dark == 0 || static_cast<float>(dark) > LineShare * ArtSamples)
            return total;
        for (int y = 0; y < ArtSampleRows; ++y) {
            for (int x = 0; x < ArtSampleColumns; ++x) {
                float darkest = g[static_cast<std::size_t>(y * ArtSampleColumns + x)];
                for (int v = std::max(0, y - LineReachDown); v <= std::min(ArtSampleRows - 1, y + LineReachDown); ++v) {
                    for (int u = std::max(0, x - 1); u <= std::min(ArtSampleColumns - 1, x + 1); ++u)
                        darkest = std::min(darkest, g[static_cast<std::size_t>(v * ArtSampleColumns + u)]);
                }
                float& at = grey[y * ArtSampleColumns + x];
                if (at - darkest > step) {
                    total -= at - darkest;
                    at = darkest;
                }
            }
        }
        return total;
    }

    // The best colours for symbol s and their error, clamped to what a screen can show.
    Fit fit(std::int32_t s, const float* d, const std::array<float, 3>& sums, const std::array<float, 3>& squares) const
    {
        const float n = ArtSamples;
        const float uu = m_masks.sumSquares[static_cast<std::size_t>(s)];
        const float u = m_masks.sum[static_cast<std::size_t>(s)];
        const float uv = u - uu;
        const float vv = n - 2 * u + uu;
        const float det = uu * vv - uv * uv;
        Fit f;
        f.error = 0;
        for (int c = 0; c < 3; ++c) {
            const float up = d[static_cast<std::ptrdiff_t>(c) * m_masks.stride + s];
            const float vp = sums[static_cast<std::size_t>(c)] - up;
            float fore;
            float back;
            if (det < 1e-4F * n * n) {
                fore = back = sums[static_cast<std::size_t>(c)] / n;
            } else {
                fore = std::clamp((vv * up - uv * vp) / det, 0.0F, 1.0F);
                back = std::clamp((uu * vp - uv * up) / det, 0.0F, 1.0F);
            }
            f.fore[static_cast<std::size_t>(c)] = fore;
            f.back[static_cast<std::size_t>(c)] = back;
            f.error += ChannelWeight[static_cast<std::size_t>(c)] *
                       pairError(squares[static_cast<std::size_t>(c)], up, vp, uu, uv, vv, fore, back);
        }
        return f;
    }

    float fitError(std::int32_t s, const float* d, const std::array<float, 3>& sums,
                   const std::array<float, 3>& squares, const std::array<float, 3>& fore,
                   const std::array<float, 3>& back) const
    {
        const float n = ArtSamples;
        const float uu = m_masks.sumSquares[static_cast<std::size_t>(s)];
        const float u = m_masks.sum[static_cast<std::size_t>(s)];
        const float uv = u - uu;
        const float vv = n - 2 * u + uu;
        float error = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const float up = d[static_cast<std::ptrdiff_t>(c) * m_masks.stride + s];
            const float vp = sums[c] - up;
            error += ChannelWeight[c] * pairError(squares[c], up, vp, uu, uv, vv, fore[c], back[c]);
        }
        return error;
    }

    // The symbols worth fitting in colour, in order, with their correlations with the cell's three planes in
    // `scratch`. A small set is fitted whole; of a large one, only the few that fit the cell's brightness best, so
    // that the many symbols of every class cost little more than the blocks alone.
    const std::vector<std::int32_t>& shortList(const float* cell, std::vector<float>& scratch, float spread) const
    {
        thread_local std::vector<std::int32_t> list;
        list.clear();
        if (m_masks.count <= ShortListAbove) {
            correlate(m_masks.bySample.data(), m_masks.stride, cell, 3, scratch.data());
            for (std::int32_t s = 0; s < m_masks.count; ++s)
                list.push_back(s);
            return list;
        }
        std::array<float, ArtSamples> grey{};
        float sum = 0;
        float squares = 0;
        for (int i = 0; i < ArtSamples; ++i) {
            grey[static_cast<std::size_t>(i)] = ChannelWeight[0] * cell[i] + ChannelWeight[1] * cell[ArtSamples + i] +
                                                ChannelWeight[2] * cell[2 * ArtSamples + i];
            sum += grey[static_cast<std::size_t>(i)];
            squares += grey[static_cast<std::size_t>(i)] * grey[static_cast<std::size_t>(i)];
        }
        correlate(m_masks.bySample.data(), m_masks.stride, grey.data(), 1, scratch.data());
        std::array<std::int32_t, ShortList> best{};
        std::array<float, ShortList> bestError{};
        bestError.fill(std::numeric_limits<float>::max());
        const float n = ArtSamples;
        for (std::int32_t s = 0; s < m_masks.count; ++s) {
            const float uu = m_masks.sumSquares[static_cast<std::size_t>(s)];
            const float u = m_masks.sum[static_cast<std::size_t>(s)];
            const float uv = u - uu;
            const float vv = n - 2 * u + uu;
            const float det = uu * vv - uv * uv;
            const float up = scratch[static_cast<std::size_t>(s)];
            const float vp = sum - up;
            float fore = sum / n;
            float back = fore;
            if (det >= 1e-4F * n * n) {
                fore = std::clamp((vv * up - uv * vp) / det, 0.0F, 1.0F);
                back = std::clamp((uu * vp - uv * up) / det, 0.0F, 1.0F);
            }
            const float error = ranked(s, pairError(squares, up, vp, uu, uv, vv, fore, back), spread);
            if (error >= bestError[ShortList - 1])
                continue;
            int k = ShortList - 1;
            while (k > 0 && error < bestError[static_cast<std::size_t>(k - 1)]) {
                bestError[static_cast<std::size_t>(k)] = bestError[static_cast<std::size_t>(k - 1)];
                best[static_cast<std::size_t>(k)] = best[static_cast<std::size_t>(k - 1)];
                --k;
            }
            bestError[static_cast<std::size_t>(k)] = error;
            best[static_cast<std::size_t>(k)] = s;
        }
        for (int k = 0; k < ShortList; ++k) {
            if (bestError[static_cast<std::size_t>(k)] != std::numeric_limits<float>::max())
                list.push_back(best[static_cast<std::size_t>(k)]);
        }
        std::sort(list.begin(), list.end());
        // Their correlations with each plane, where the fit looks for them.
        for (const std::int32_t s : list)
            correlateSymbol(s, cell, scratch.data());
        return list;
    }

    // The correlations of symbol s with each plane of a cell, into d where the fit looks for them.
    void correlateSymbol(std::int32_t s, const float* cell, float* d) const
    {
        for (int c = 0; c < 3; ++c) {
            float total = 0;
            for (int i = 0; i < ArtSamples; ++i)
                total += m_masks.bySample[static_cast<std::size_t>(i) * m_masks.stride + s] * cell[c * ArtSamples + i];
            d[static_cast<std::size_t>(c) * m_masks.stride + s] = total;
        }
    }

public:
    /// Matches one colour cell already in encoded levels, `carry` added to all its samples; gives what
    /// the cell could not show.
    std::array<float, 3> matchColour(float* cell, const std::array<float, 3>& carry, bool flat, ArtCell& out,
                                     std::vector<float>& scratch) const
    {
        scratch.resize(static_cast<std::size_t>(m_masks.stride) * 4);
        std::array<float, 3> sums{};
        std::array<float, 3> squares{};
        for (int c = 0; c < 3; ++c) {
            float* plane = cell + c * ArtSamples;
            const float add = carry[static_cast<std::size_t>(c)];
            if (add != 0) {
                for (int i = 0; i < ArtSamples; ++i)
                    plane[i] += add;
            }
            const auto [s, q] = sumAndSquares(plane);
            sums[static_cast<std::size_t>(c)] = s;
            squares[static_cast<std::size_t>(c)] = q;
        }
        float spread = ArtSamples / 16.0F;
        for (std::size_t c = 0; c < 3; ++c)
            spread += ChannelWeight[c] * (squares[c] - sums[c] * sums[c] / ArtSamples);
        const std::array<float, 3> mean{sums[0] / ArtSamples, sums[1] / ArtSamples, sums[2] / ArtSamples};
        // An even cell, or one that changes smoothly as in a gradient, with a palette: a solid colour or a shade
        // of two, whatever shapes would fit its few levels better. Stripes of eighth blocks or dots of braille
        // would draw lines and specks the picture does not have.
        if (m_palette != nullptr && !m_foregroundOnly && !flat) {
            float most = 0;
            for (std::size_t c = 0; c < 3; ++c)
                most = std::max(most, squares[c] / ArtSamples - mean[c] * mean[c]);
            if (most < SmoothSpread * SmoothSpread * paletteStep() * paletteStep())
                return matchSmooth(cell, scratch.data(), sums, squares, mean, spread, out);
        }
        const std::vector<std::int32_t>& candidates = shortList(cell, scratch, spread);
        const float* d = scratch.data();

        // The few best symbols by their own best colours; with a palette each is tried again with the palette's
        // nearest colours, which may rank them differently.
        constexpr int Kept = 4;
        std::array<std::int32_t, Kept> top{};
        std::array<Fit, Kept> topFit{};
        const int keep = m_palette != nullptr ? Kept : 1;
        // Symbols that draw the same picture (the upper half one way round, the lower half the other) are told
        // apart by rounding alone; the earlier one wins.
        const float tie = 1e-5F * (squares[0] + squares[1] + squares[2] + 1e-3F);
        // The least error each symbol could have with any two colours, to pass over the hopeless ones quickly.
        float* least = scratch.data() + static_cast<std::ptrdiff_t>(3) * m_masks.stride;
        leastErrors(d, sums, squares, least);
        for (const std::int32_t s : candidates) {
            if (ranked(s, least[s], spread) >= topFit[static_cast<std::size_t>(keep - 1)].error - tie)
                continue;
            Fit f = m_foregroundOnly ? fitOnGround(s, d, sums, squares) : fit(s, d, sums, squares);
            f.error = ranked(s, f.error, spread);
            if (f.error >= topFit[static_cast<std::size_t>(keep - 1)].error - tie)
                continue;
            int k = keep - 1;
            while (k > 0 && f.error < topFit[static_cast<std::size_t>(k - 1)].error - tie) {
                topFit[static_cast<std::size_t>(k)] = topFit[static_cast<std::size_t>(k - 1)];
                top[static_cast<std::size_t>(k)] = top[static_cast<std::size_t>(k - 1)];
                --k;
            }
            topFit[static_cast<std::size_t>(k)] = f;
            top[static_cast<std::size_t>(k)] = s;
        }
        std::int32_t best = top[0];
        std::array<float, 3> fore = topFit[0].fore;
        std::array<float, 3> back = topFit[0].back;
        if (m_palette != nullptr) {
            // From afar the blurred error counts; from close up a pattern the cell does not have is noise however
            // well it averages out, so each candidate's unblurred error counts too.
            float bestError = std::numeric_limits<float>::max();
            std::int32_t sharpSymbol = -1;
            std::array<float, 3> sharp{};
            // Each colour is taken from the palette by how different it looks from the colour it stands for as well
            // (ColourDifference; no palette number: the ground, which is not chosen).
            const auto consider = [&](std::int32_t s, int fi, int bi, float foreDifference, float backDifference) {
                if (s != sharpSymbol) {
                    sharp = sharpCorrelation(s, cell);
                    sharpSymbol = s;
                }
                const std::array<float, 3> fl = fi < 0 ? m_ground : paletteColour(fi);
                const std::array<float, 3> bl = bi < 0 ? m_ground : paletteColour(bi);
                const float error = ranked(s,
                                           fitError(s, d, sums, squares, fl, bl) +
                                               SharpWeight * sharpError(s, sharp, sums, squares, fl, bl) +
                                               colourError(s, foreDifference, backDifference),
                                           spread);
                if (error < bestError) {
                    bestError = error;
                    best = s;
                    fore = fl;
                    back = bl;
                }
            };
            std::array<float, 3> meanDifferences{};
            const auto nearestToMean = NearestPaletteColours(*m_palette, mean, &meanDifferences);
            if (m_foregroundOnly) {
                consider(0, -1, -1, 0, 0);
                if (m_solid >= 0)
                    consider(m_solid, nearestToMean[0], -1, meanDifferences[0], 0);
            } else {
                consider(0, nearestToMean[0], nearestToMean[0], meanDifferences[0], meanDifferences[0]);
            }
            // A cell of a flat area is one colour: two mixed by a symbol would only draw a pattern over it.
            const bool solid = flat && !m_foregroundOnly;
            for (int k = 0; k < (solid ? 0 : keep); ++k) {
                if (topFit[static_cast<std::size_t>(k)].error == std::numeric_limits<float>::max())
                    break;
                const std::int32_t s = top[static_cast<std::size_t>(k)];
                const Fit& f = topFit[static_cast<std::size_t>(k)];
                std::array<float, 3> foreDifferences{};
                std::array<float, 3> backDifferences{};
                const auto fores = NearestPaletteColours(*m_palette, f.fore, &foreDifferences);
                const auto backs = NearestPaletteColours(*m_palette, f.back, &backDifferences);
                for (std::size_t i = 0; i < 3; ++i) {
                    if (m_foregroundOnly) {
                        consider(s, fores[i], -1, foreDifferences[i], 0);
                        continue;
                    }
                    for (std::size_t j = 0; j < 3; ++j)
                        consider(s, fores[i], backs[j], foreDifferences[i], backDifferences[j]);
                }
            }
        }
        out.Symbol = m_glyphs->Symbols[static_cast<std::size_t>(best)];
        out.Foreground = quantise(fore);
        out.Background = m_foregroundOnly ? m_groundRgb : quantise(back);
        // A symbol in its ground's own colour looks blank, and is one.
        if (best == 0 || (m_palette != nullptr && out.Foreground == out.Background)) {
            out.Symbol = U' ';
            out.Foreground = out.Background;
        }
        // What the cell shows on average, against what it should.
        const float u = m_masks.sum[static_cast<std::size_t>(best)];
        std::array<float, 3> residue{};
        for (std::size_t c = 0; c < 3; ++c) {
            const float shown = fore[c] * u + back[c] * (ArtSamples - u);
            residue[c] = (sums[c] - shown) / ArtSamples;
        }
        return residue;
    }

private:
    // A sample this share of the symbols' range brighter than its darkest neighbour is on the edge of a dark line;
    // a line is widened in a cell whose brightest sample is at least LineGround of the range and whose dark samples
    // are at most LineShare of it.
    static constexpr float LineContrast = 0.4F;
    static constexpr float LineGround = 0.7F;
    static constexpr float LineShare = 0.34F;
    // How far a dark line is widened, in samples: a line across a cell crosses half as many of its samples as one
    // down it, and is widened twice as far.
    static constexpr int LineReachDown = 2;
    // A cell whose levels vary by less than this share of a palette step is drawn by matchSmooth.
    static constexpr float SmoothSpread = 0.1F;
    // How much a difference of hue between what a cell shows on average and what it should counts, beside the
    // blurred and the unblurred error of its levels (each of which counts the mean's difference once).
    static constexpr float ChromaCount = 1.0F + SharpWeight;
    // How much a palette colour's difference from the colour it stands for counts beside the levels' error of the
    // symbol drawn in it: in 16 colours as much as the levels (ChromaCount), so that an area's colour is the same at
    // its edges as inside; in 256, where the nearest colours differ little, less.
    static constexpr float ColourCount = 0.5F;

    // What drawing symbol s in two palette colours loses against the colours they stand for, given as their
    // ColourDifference, each by the share of the cell it covers.
    float colourError(std::int32_t s, float foreDifference, float backDifference) const
    {
        const float u = m_masks.sum[static_cast<std::size_t>(s)] / ArtSamples;
        // A lightness of 100 is the whole range of levels.
        const float count = m_settings.Colors == ArtColors::Sixteen ? ChromaCount : ColourCount;
        return count * ArtSamples * (u * foreDifference + (1.0F - u) * backDifference) / 1.0e4F;
    }

    // What symbol s in colours fore over back loses in hue and saturation, seen from afar where they mix, against a
    // cell's mean (CIELAB).
    float mixHueError(std::int32_t s, const std::array<float, 3>& fore, const std::array<float, 3>& back,
                      const std::array<float, 3>& meanLab) const
    {
        const float u = m_masks.sum[static_cast<std::size_t>(s)] / ArtSamples;
        std::array<float, 3> shown{};
        for (std::size_t c = 0; c < 3; ++c)
            shown[c] = fore[c] * u + back[c] * (1.0F - u);
        return ChromaCount * ArtSamples * HueDifference(*m_palette, meanLab, LabOf(shown));
    }

    // A smooth cell: the palette colours nearest its mean, each solid or two of them in a shade, by the blurred and
    // the unblurred error, so that a level between two colours is drawn as their even mix; `d` holds the cell's
    // correlations with every symbol.
    std::array<float, 3> matchSmooth(const float* cell, float* d, const std::array<float, 3>& sums,
                                     const std::array<float, 3>& squares, const std::array<float, 3>& mean,
                                     float spread, ArtCell& out) const
    {
        // The correlations of the few symbols tried, where fitError looks for them, and their unblurred ones.
        std::array<std::array<float, 3>, 4> sharp{};
        for (std::size_t k = 0; k <= m_shades.size(); ++k) {
            const std::int32_t s = k == 0 ? 0 : m_shades[k - 1];
            correlateSymbol(s, cell, d);
            sharp[k] = sharpCorrelation(s, cell);
        }
        const std::array<float, 3> meanLab = LabOf(mean);
        const auto nearest = NearestPaletteColours(*m_palette, mean);
        float bestError = std::numeric_limits<float>::max();
        std::int32_t best = 0;
        std::array<float, 3> fore{};
        std::array<float, 3> back{};
        const auto consider = [&](std::size_t k, int fi, int bi) {
            const std::int32_t s = k == 0 ? 0 : m_shades[k - 1];
            const std::array<float, 3> fl = paletteColour(fi);
            const std::array<float, 3> bl = paletteColour(bi);
            const float error = ranked(s,
                                       fitError(s, d, sums, squares, fl, bl) +
                                           SharpWeight * sharpError(s, sharp[k], sums, squares, fl, bl) +
                                           mixHueError(s, fl, bl, meanLab),
                                       spread);
            if (error < bestError) {
                bestError = error;
                best = s;
                fore = fl;
                back = bl;
            }
        };
        for (const int i : nearest)
            consider(0, i, i);
        for (std::size_t k = 1; k <= m_shades.size(); ++k) {
            for (const int fi : nearest) {
                for (const int bi : nearest) {
                    if (fi != bi)
                        consider(k, fi, bi);
                }
            }
        }
        out.Symbol = best == 0 ? U' ' : m_glyphs->Symbols[static_cast<std::size_t>(best)];
        out.Foreground = quantise(best == 0 ? back : fore);
        out.Background = quantise(back);
        const float u = m_masks.sum[static_cast<std::size_t>(best)];
        std::array<float, 3> residue{};
        for (std::size_t c = 0; c < 3; ++c)
            residue[c] = (sums[c] - fore[c] * u - back[c] * (ArtSamples - u)) / ArtSamples;
        return residue;
    }

    // For every symbol, the least error any two colours could give it (unclamped), into `least`.
    void leastErrors(const float* d, const std::array<float, 3>& sums, const std::array<float, 3>& squares,
                     float* least) const
    {
        const float* a = m_masks.fitA.data();
        const float* b = m_masks.fitB.data();
        const float* c = m_masks.fitC.data();
        const float* e = m_masks.fitD.data();
        const float base =
            ChannelWeight[0] * squares[0] + ChannelWeight[1] * squares[1] + ChannelWeight[2] * squares[2];
        for (std::int32_t s = 0; s < m_masks.stride; ++s)
            least[s] = base;
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const float* up = d + static_cast<std::ptrdiff_t>(ch) * m_masks.stride;
            const float total = sums[ch];
            const float w = ChannelWeight[ch];
            for (std::int32_t s = 0; s < m_masks.stride; ++s) {
                const float vp = total - up[s];
                least[s] -= w * (a[s] * up[s] * up[s] - 2 * b[s] * up[s] * vp + c[s] * vp * vp + e[s] * total * total);
            }
        }
    }

    // The sums of symbol s's unblurred coverage times the cell's samples, channel by channel.
    std::array<float, 3> sharpCorrelation(std::int32_t s, const float* cell) const
    {
        const float* a = m_masks.coverage.data() + static_cast<std::size_t>(s) * ArtSamples;
        std::array<float, 3> up{};
        for (std::size_t c = 0; c < 3; ++c) {
            up[c] = dotSamples(a, cell + c * ArtSamples);
        }
        return up;
    }

    // The error of symbol s in the given colours against the cell's samples, neither blurred; `sharp` is its
    // sharpCorrelation.
    float sharpError(std::int32_t s, const std::array<float, 3>& sharp, const std::array<float, 3>& sums,
                     const std::array<float, 3>& squares, const std::array<float, 3>& fore,
                     const std::array<float, 3>& back) const
    {
        const float n = ArtSamples;
        const float u = m_masks.sum[static_cast<std::size_t>(s)];
        const float aa = m_masks.sharpSquares[static_cast<std::size_t>(s)];
        float error = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const float up = sharp[c];
            const float vp = sums[c] - up;
            error += ChannelWeight[c] * pairError(squares[c], up, vp, aa, u - aa, n - 2 * u + aa, fore[c], back[c]);
        }
        return error;
    }

    // The best foreground for symbol s over the fixed ground, and its error.
    Fit fitOnGround(std::int32_t s, const float* d, const std::array<float, 3>& sums,
                    const std::array<float, 3>& squares) const
    {
        const float n = ArtSamples;
        const float uu = m_masks.sumSquares[static_cast<std::size_t>(s)];
        const float u = m_masks.sum[static_cast<std::size_t>(s)];
        const float uv = u - uu;
        Fit f;
        f.back = m_ground;
        for (std::size_t c = 0; c < 3; ++c) {
            const float up = d[static_cast<std::ptrdiff_t>(c) * m_masks.stride + s];
            f.fore[c] = uu < 1e-4F * n ? m_ground[c] : std::clamp((up - uv * m_ground[c]) / uu, 0.0F, 1.0F);
        }
        f.error = fitError(s, d, sums, squares, f.fore, f.back);
        return f;
    }

    std::array<float, 3> paletteColour(int index) const
    {
        const Rgb& c = m_palette->Colours[static_cast<std::size_t>(index)];
        return {c.red / 255.0F, c.green / 255.0F, c.blue / 255.0F};
    }

    static Rgb quantise(const std::array<float, 3>& c)
    {
        const auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255)); };
        return Rgb{q(c[0]), q(c[1]), q(c[2])};
    }

    const ArtSettings& m_settings;
    const ArtGlyphs* m_glyphs;
    const SymbolMasks& m_masks;
    bool m_coloured = false;
    float m_ink = 1.0F;
    float m_reach = 1.0F;
    float m_gain = 1.0F;
    const ArtPalette* m_palette = nullptr;
    // How far each symbol is held back: its share of a cell's spread added to its error.
    std::vector<float> m_margin;
    Rgb m_groundRgb;
    std::array<float, 3> m_ground{};
    bool m_foregroundOnly = false;
    std::int32_t m_solid = 0;
    // The light, medium and dark shades, where the symbols have them.
    std::vector<std::int32_t> m_shades;
    // Light on dark with ASCII alone, whose symbols draw no line as thin as a picture's: dark lines are widened.
    bool m_widenLines = false;
};

// Copies the samples of cell x of the band's cell row into three planes of ArtSamples.
void gatherCell(const float* band, std::int32_t sampleWidth, std::int32_t rowsInBand, std::int32_t cellRow,
                std::int32_t x, float* cell)
{
    const std::size_t planeSize = static_cast<std::size_t>(sampleWidth) * rowsInBand * ArtSampleRows;
    for (int c = 0; c < 3; ++c) {
        for (int sy = 0; sy < ArtSampleRows; ++sy) {
            const float* from = band + static_cast<std::size_t>(c) * planeSize +
                                static_cast<std::size_t>(cellRow * ArtSampleRows + sy) * sampleWidth +
                                static_cast<std::size_t>(x) * ArtSampleColumns;
            float* to = cell + c * ArtSamples + sy * ArtSampleColumns;
            for (int sx = 0; sx < ArtSampleColumns; ++sx)
                to[sx] = from[sx];
        }
    }
}

// The gain that brings the picture's bright cells (all but the brightest few) to the brightest the symbols can show,
// so that a dim photograph uses the whole range of symbols; a picture with white in it keeps its tones. Counted over
// a coarse sampling of the picture at 4 x 8 samples a cell, fine enough that a sharp white shape counts as white;
// the samples are counted in a histogram, so the count holds one row of them however large the art.
class MonoGain {
public:
    static constexpr std::int32_t Across = 4;
    static constexpr std::int32_t Down = 8;

    MonoGain(std::int32_t cellColumns, bool invert)
        : m_invert(invert), m_red(static_cast<std::size_t>(cellColumns) * Across), m_green(m_red.size()),
          m_blue(m_red.size()), m_histogram(GainBins, 0)
    {
    }

    /// Counts the next row of the coarse sampling.
    void add(ArtSampler& coarse)
    {
        coarse.next(m_red.data(), m_green.data(), m_blue.data());
        for (std::size_t x = 0; x < m_red.size(); ++x) {
            const float t = 0.2126F * m_red[x] + 0.7152F * m_green[x] + 0.0722F * m_blue[x];
            const float light = std::clamp(m_invert ? 1.0F - t : t, 0.0F, 1.0F);
            ++m_histogram[static_cast<std::size_t>(std::min<float>(light * GainBins, GainBins - 1))];
        }
        m_total += m_red.size();
    }

    float gain() const
    {
        // The sample that sorting would put at BrightCells of the way up: the middle of its bin.
        const auto wanted = static_cast<std::uint64_t>(BrightCells * static_cast<float>(m_total - 1));
        std::uint64_t below = 0;
        int bin = 0;
        for (; bin < GainBins - 1; ++bin) {
            below += m_histogram[static_cast<std::size_t>(bin)];
            if (below > wanted)
                break;
        }
        const float bright = (static_cast<float>(bin) + 0.5F) / GainBins;
        return std::clamp(1.0F / std::max(bright, 1e-3F), 1.0F, MaxMonoGain);
    }

private:
    bool m_invert;
    std::vector<float> m_red;
    std::vector<float> m_green;
    std::vector<float> m_blue;
    std::vector<std::uint64_t> m_histogram;
    std::uint64_t m_total = 0;
};

// The rows of a picture as two samplers read them side by side, the one a little behind the other: each row is read
// from the picture once and the last few are kept, so that a picture read by rows is decoded once for both.
class SharedRows : public PixelSource {
public:
    SharedRows(const PixelSource& source, std::int32_t kept)
        : m_source(source), m_kept(kept), m_rows(static_cast<std::size_t>(source.Width()) * kept),
          m_rowOf(static_cast<std::size_t>(kept), -1), m_again(static_cast<std::size_t>(source.Width()))
    {
    }
    std::int32_t Width() const override { return m_source.Width(); }
    std::int32_t Height() const override { return m_source.Height(); }
    bool HasAlpha() const override { return m_source.HasAlpha(); }

    const std::uint32_t* Row(std::int32_t y) const override
    {
        const auto slot = static_cast<std::size_t>(y % m_kept);
        std::uint32_t* kept = m_rows.data() + slot * static_cast<std::size_t>(Width());
        if (m_rowOf[slot] == y)
            return kept;
        if (y < m_last) {
            // Further back than the rows kept: read again (correct, only slower).
            const std::uint32_t* row = m_source.Row(y);
            std::copy(row, row + Width(), m_again.data());
            return m_again.data();
        }
        for (std::int32_t r = m_last + 1; r <= y; ++r) {
            const auto at = static_cast<std::size_t>(r % m_kept);
            const std::uint32_t* row = m_source.Row(r);
            std::copy(row, row + Width(), m_rows.data() + at * static_cast<std::size_t>(Width()));
            m_rowOf[at] = r;
        }
        m_last = y;
        return kept;
    }

private:
    const PixelSource& m_source;
    std::int32_t m_kept;
    mutable std::vector<std::uint32_t> m_rows;
    mutable std::vector<std::int32_t> m_rowOf;
    mutable std::vector<std::uint32_t> m_again;
    mutable std::int32_t m_last = -1;
};

// The rows of a picture kept as they are read, for a second reading from memory.
class HeldRows : public PixelSource {
public:
    explicit HeldRows(const PixelSource& source)
        : m_source(source),
          m_rows(static_cast<std::size_t>(source.Width()) * static_cast<std::size_t>(source.Height())),
          m_held(static_cast<std::size_t>(source.Height()), false)
    {
    }
    std::int32_t Width() const override { return m_source.Width(); }
    std::int32_t Height() const override { return m_source.Height(); }
    bool HasAlpha() const override { return m_source.HasAlpha(); }

    const std::uint32_t* Row(std::int32_t y) const override
    {
        std::uint32_t* held = m_rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Width());
        if (!m_held[static_cast<std::size_t>(y)]) {
            const std::uint32_t* row = m_source.Row(y);
            std::copy(row, row + Width(), held);
            m_held[static_cast<std::size_t>(y)] = true;
        }
        return held;
    }

private:
    const PixelSource& m_source;
    mutable std::vector<std::uint32_t> m_rows;
    mutable std::vector<bool> m_held;
};

// What monochrome art holds, at most, so as not to read the picture twice: the picture's rows as they are read for
// the gain, or (where they take less) the samples of all its bands, made in the same reading of the picture.
constexpr std::size_t MaxHeldSampleBytes = std::size_t{24} << 20;
// Rows of the picture kept for the coarse sampling that follows the fine one, at most.
constexpr std::size_t MaxSharedRowBytes = std::size_t{8} << 20;

// A fixed set of threads that, with the caller, run the tasks of one job at a time: each takes the next task until
// none is left, and run() returns when all are done, with the first error any of them threw.
class Workers {
public:
    using Job = std::function<void(std::int32_t task, std::int32_t worker)>;

    explicit Workers(std::int32_t threads)
    {
        for (std::int32_t i = 1; i < threads; ++i)
            m_threads.emplace_back([this, i] { serve(i); });
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    std::int32_t count() const noexcept { return static_cast<std::int32_t>(m_threads.size()) + 1; }

    void run(std::int32_t tasks, const Job& job)
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_job = &job;
            m_tasks = tasks;
            m_next = 0;
            m_done = 0;
            m_error = nullptr;
            ++m_generation;
        }
        m_wake.notify_all();
        work(0);
        std::unique_lock<std::mutex> hold(m_lock);
        m_finished.wait(hold, [this] { return m_done == m_tasks; });
        m_job = nullptr;
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    void work(std::int32_t worker)
    {
        while (true) {
            std::int32_t task = 0;
            const Job* job = nullptr;
            {
                const std::lock_guard<std::mutex> hold(m_lock);
                if (m_job == nullptr || m_next >= m_tasks)
                    return;
                task = m_next++;
                job = m_job;
            }
            std::exception_ptr error;
            try {
                (*job)(task, worker);
            } catch (...) {
                error = std::current_exception();
            }
            const std::lock_guard<std::mutex> hold(m_lock);
            if (error && !m_error)
                m_error = error;
            if (++m_done == m_tasks)
                m_finished.notify_all();
        }
    }

    void serve(std::int32_t worker)
    {
        std::uint64_t seen = 0;
        while (true) {
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_wake.wait(hold, [this, seen] { return m_stop || m_generation != seen; });
                if (m_stop)
                    return;
                seen = m_generation;
            }
            work(worker);
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    const Job* m_job = nullptr;
    std::int32_t m_tasks = 0;
    std::int32_t m_next = 0;
    std::int32_t m_done = 0;
    std::uint64_t m_generation = 0;
    std::exception_ptr m_error;
    bool m_stop = false;
};

} // namespace

std::int32_t ArtRows(std::int32_t columns, std::int32_t width, std::int32_t height)
{
    if (columns <= 0 || width <= 0 || height <= 0)
        return 1;
    const double rows = std::round(static_cast<double>(columns) * height / width / 2.0);
    return static_cast<std::int32_t>(std::clamp(rows, 1.0, static_cast<double>(MaxArtRows)));
}

ArtSize ArtSizeFor(const ArtSettings& settings, std::int32_t width, std::int32_t height)
{
    const std::int32_t columns = std::clamp<std::int32_t>(settings.Columns, 1, MaxArtColumns);
    const double ratio = settings.CellRatio > 0 ? settings.CellRatio : 0.5;
    const std::int32_t maxRows = std::min(settings.MaxRows, MaxArtRows);
    if (settings.Stretch && maxRows > 0)
        return {columns, maxRows};
    if (width <= 0 || height <= 0)
        return {columns, 1};
    const double rows = std::round(columns * ratio * height / width);
    if (maxRows <= 0 || rows <= maxRows)
        return {columns, static_cast<std::int32_t>(std::clamp(rows, 1.0, static_cast<double>(MaxArtRows)))};
    const double fitted = std::round(maxRows * static_cast<double>(width) / (ratio * height));
    return {static_cast<std::int32_t>(std::clamp(fitted, 1.0, static_cast<double>(columns))), maxRows};
}

void MakeArt(const PixelSource& picture, const ArtSettings& settings, const SymbolMap& symbols, const ArtBandFn& band,
             std::int32_t threads)
{
    const ArtSize size = ArtSizeFor(settings, picture.Width(), picture.Height());
    const std::int32_t columns = size.Columns;
    const std::int32_t artRows = size.Rows;
    const std::int32_t rowsPerBand = bandRows(columns);
    ArtPicture out;
    out.Columns = columns;
    out.Coloured = settings.Colors != ArtColors::None;
    Matcher matcher(settings, symbols);
    const Rgb background = matcher.coloured() ? ArtGround(settings) : (settings.Invert ? Rgb{255, 255, 255} : Rgb{});
    out.Ground = matcher.coloured() ? background : Rgb{};
    out.ForegroundOnly = matcher.coloured() && settings.ForegroundOnly;
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        out.Rows = artRows;
        out.Cells.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(artRows));
        band(out);
        return;
    }

    const std::int32_t sampleWidth = columns * ArtSampleColumns;
    const std::int32_t bands = (artRows + rowsPerBand - 1) / rowsPerBand;
    const std::size_t bandFloats = static_cast<std::size_t>(sampleWidth) * rowsPerBand * ArtSampleRows * 3;
    const auto rowsOf = [&](std::int32_t b) { return std::min(rowsPerBand, artRows - b * rowsPerBand); };
    // Monochrome art needs its gain before its first cell, and the gain needs all of the picture. Art small enough
    // has its samples held whole, made in the same reading of the picture as the gain's; larger art reads the
    // picture twice, holding a band of samples at a time.
    std::vector<float> held;
    std::optional<HeldRows> heldRows;
    std::optional<ArtSampler> sampler;
    if (!matcher.coloured()) {
        const double span = static_cast<double>(picture.Height()) / (static_cast<double>(artRows) * MonoGain::Down);
        const auto kept = static_cast<std::int32_t>(std::ceil(span)) + 4;
        const std::size_t heldBytes = static_cast<std::size_t>(bands) * bandFloats * sizeof(float);
        const std::size_t rowBytes = static_cast<std::size_t>(picture.Width()) *
                                     static_cast<std::size_t>(picture.Height()) * sizeof(std::uint32_t);
        const std::size_t sharedBytes =
            static_cast<std::size_t>(kept) * static_cast<std::size_t>(picture.Width()) * sizeof(std::uint32_t);
        MonoGain gain(columns, settings.Invert);
        if (rowBytes <= MaxHeldSampleBytes && rowBytes <= heldBytes) {
            heldRows.emplace(picture);
            ArtSampler coarse(*heldRows, columns * MonoGain::Across, artRows * MonoGain::Down, background);
            for (std::int32_t y = 0; y < artRows * MonoGain::Down; ++y)
                gain.add(coarse);
        } else if (heldBytes <= MaxHeldSampleBytes && sharedBytes <= MaxSharedRowBytes) {
            const SharedRows shared(picture, kept);
            ArtSampler fine(shared, sampleWidth, artRows * ArtSampleRows, background);
            ArtSampler coarse(shared, columns * MonoGain::Across, artRows * MonoGain::Down, background);
            held.resize(static_cast<std::size_t>(bands) * bandFloats);
            for (std::int32_t b = 0, fineRow = 0; b < bands; ++b) {
                const std::size_t planeSize = static_cast<std::size_t>(sampleWidth) * rowsOf(b) * ArtSampleRows;
                for (std::int32_t sy = 0; sy < rowsOf(b) * ArtSampleRows; ++sy, ++fineRow) {
                    float* r = held.data() + static_cast<std::size_t>(b) * bandFloats +
                               static_cast<std::size_t>(sy) * sampleWidth;
                    fine.next(r, r + planeSize, r + 2 * planeSize);
                    // A coarse row covers the picture's rows of two fine ones.
                    if (fineRow % 2 == 1)
                        gain.add(coarse);
                }
            }
        } else {
            ArtSampler coarse(picture, columns * MonoGain::Across, artRows * MonoGain::Down, background);
            for (std::int32_t y = 0; y < artRows * MonoGain::Down; ++y)
                gain.add(coarse);
        }
        matcher.setGain(gain.gain());
    }
    if (held.empty())
        sampler.emplace(heldRows ? static_cast<const PixelSource&>(*heldRows) : picture, sampleWidth,
                        artRows * ArtSampleRows, background);
    // Samples the picture for band b into `to`, in the band's layout: three planes of its sample rows.
    const auto sampleBand = [&](std::int32_t b, float* to) {
        const std::int32_t rows = rowsOf(b);
        const std::size_t planeSize = static_cast<std::size_t>(sampleWidth) * rows * ArtSampleRows;
        for (std::int32_t sy = 0; sy < rows * ArtSampleRows; ++sy) {
            float* r = to + static_cast<std::size_t>(sy) * sampleWidth;
            sampler->next(r, r + planeSize, r + 2 * planeSize);
        }
        // Colours are fitted in encoded values: the terminal blends a glyph's edges in them, and they are nearer
        // than linear light to the differences the eye tells apart.
        if (matcher.coloured())
            encodeLevels(to, 3 * planeSize, encodedTable());
    };
    // The samples of the band being matched.
    const float* samples = nullptr;

    // What each cell of the row below has been handed by the row above (error diffusion), and this row's.
    std::vector<std::array<float, 3>> below(static_cast<std::size_t>(columns) + 2);
    std::vector<std::array<float, 3>> current(static_cast<std::size_t>(columns) + 2);
    const bool diffuse = matcher.diffuses();
    // Colour diffusion: what each cell of the row above and of this row could not show, and their tones.
    std::vector<std::array<float, 3>> aboveResidue(static_cast<std::size_t>(columns));
    std::vector<std::array<float, 3>> rowResidue(static_cast<std::size_t>(columns));
    std::vector<CellTone> aboveTone(static_cast<std::size_t>(columns));
    std::vector<CellTone> rowTone(static_cast<std::size_t>(columns));
    const float step = matcher.paletteStep();
    // How much of a neighbour's residue a cell takes: none across an edge (the neighbours' tones far apart, or the
    // neighbour's own cell split by one) and none within a flat area, where the nearest colour throughout is
    // cleaner than a pattern; all of it within a gradient.
    const auto apart = [](const CellTone& a, const CellTone& b) {
        float most = 0;
        for (std::size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(a.mean[c] - b.mean[c]));
        return most;
    };
    // Two neighbours a step of a gradient apart: neither alike nor across an edge.
    const auto graded = [&apart, step](const CellTone& a, const CellTone& b) {
        const float d = apart(a, b);
        return d >= FlatLevels && d <= DiffusionEdge * step;
    };
    const auto share = [&apart, step](const CellTone& from, const CellTone& to) {
        if (from.flat || to.flat || from.spread > DiffusionEdge * step)
            return 0.0F;
        const float d = apart(from, to);
        // Alike smooth neighbours hand nothing on: their residue would only draw a pattern over an even area.
        if (d < FlatLevels && from.spread < FlatLevels && to.spread < FlatLevels)
            return 0.0F;
        return d > DiffusionEdge * step ? 0.0F : DiffusionKept;
    };
    const auto matchColourRow = [&](std::int32_t top, std::int32_t rows, std::int32_t cellRow,
                                    std::vector<float>& scratch) {
        std::array<float, ArtSamples * 3> cell{};
        const std::int32_t y = top + cellRow;
        ArtCell* outRow = out.Cells.data() + static_cast<std::size_t>(cellRow) * columns;
        if (!diffuse) {
            for (std::int32_t x = 0; x < columns; ++x) {
                gatherCell(samples, sampleWidth, rows, cellRow, x, cell.data());
                std::array<float, 3> offset{};
                if (settings.Dither == ArtDither::Ordered && settings.Colors != ArtColors::Full) {
                    const float t = orderedThreshold(x, y) * step;
                    offset = {t, t, t};
                }
                matcher.matchColour(cell.data(), offset, Matcher::toneOf(cell.data()).spread < FlatLevels, outRow[x],
                                    scratch);
            }
            return;
        }
        // The row's tones first: an even cell none of whose neighbours on the left, on the right and above is a step
        // of a gradient away is inside a flat area (up to its edges).
        for (std::int32_t x = 0; x < columns; ++x) {
            gatherCell(samples, sampleWidth, rows, cellRow, x, cell.data());
            rowTone[static_cast<std::size_t>(x)] = Matcher::toneOf(cell.data());
        }
        for (std::int32_t x = 0; x < columns; ++x) {
            CellTone& tone = rowTone[static_cast<std::size_t>(x)];
            tone.flat = tone.spread < FlatLevels &&
                        (x == 0 || !graded(tone, rowTone[static_cast<std::size_t>(x - 1)])) &&
                        (x + 1 == columns || !graded(tone, rowTone[static_cast<std::size_t>(x + 1)])) &&
                        (y == 0 || !graded(tone, aboveTone[static_cast<std::size_t>(x)]));
        }
        // Floyd and Steinberg's weights, taken from the neighbours already matched; the rows go in alternate
        // directions so that no drift builds up.
        const bool leftward = y % 2 == 1;
        const std::int32_t ahead = leftward ? -1 : 1;
        for (std::int32_t i = 0; i < columns; ++i) {
            const std::int32_t x = leftward ? columns - 1 - i : i;
            gatherCell(samples, sampleWidth, rows, cellRow, x, cell.data());
            const CellTone& tone = rowTone[static_cast<std::size_t>(x)];
            std::array<float, 3> carry{};
            const auto take = [&](const std::array<float, 3>& residue, const CellTone& from, float weight) {
                const float w = weight * share(from, tone);
                for (std::size_t c = 0; c < 3; ++c)
                    carry[c] += w * residue[c];
            };
            if (i > 0)
                take(rowResidue[static_cast<std::size_t>(x - ahead)], rowTone[static_cast<std::size_t>(x - ahead)],
                     7.0F / 16.0F);
            if (y > 0) {
                // The row above went the other way: its cell x + ahead handed 3/16 back to x, its cell x 5/16 down
                // and its cell x - ahead 1/16 forward.
                const std::int32_t from[3] = {x + ahead, x, x - ahead};
                const float weight[3] = {3.0F / 16.0F, 5.0F / 16.0F, 1.0F / 16.0F};
                for (int k = 0; k < 3; ++k) {
                    if (from[k] >= 0 && from[k] < columns)
                        take(aboveResidue[static_cast<std::size_t>(from[k])],
                             aboveTone[static_cast<std::size_t>(from[k])], weight[k]);
                }
            }
            // A grey stays grey: its carry is the same on every channel, so that it never tips into a colour.
            const float spanOfMean = std::max({tone.mean[0], tone.mean[1], tone.mean[2]}) -
                                     std::min({tone.mean[0], tone.mean[1], tone.mean[2]});
            if (spanOfMean < GreyChroma) {
                const float grey =
                    ChannelWeight[0] * carry[0] + ChannelWeight[1] * carry[1] + ChannelWeight[2] * carry[2];
                carry = {grey, grey, grey};
            }
            for (float& c : carry)
                c = std::clamp(c, -MaxCarry * step, MaxCarry * step);
            std::array<float, 3> residue = matcher.matchColour(cell.data(), carry, tone.flat, outRow[x], scratch);
            // Less than a small share of a palette step is not worth a pattern.
            for (float& r : residue) {
                if (std::abs(r) < SmallestResidue * step)
                    r = 0;
            }
            rowResidue[static_cast<std::size_t>(x)] = residue;
        }
        std::swap(rowResidue, aboveResidue);
        std::swap(rowTone, aboveTone);
    };

    // The rows of a band are matched side by side, beside the sampling of the next band; with diffusion, which hands
    // each row's residue to the next, the rows of a band are matched in order, beside the sampling.
    if (threads <= 0)
        threads = static_cast<std::int32_t>(std::max(1U, std::thread::hardware_concurrency()));
    if (columns * artRows < 256)
        threads = 1;
    Workers workers(std::min(threads, diffuse ? 2 : rowsPerBand + 1));
    std::vector<std::vector<float>> scratches(static_cast<std::size_t>(workers.count()));
    std::array<std::vector<float>, 2> buffers;
    if (held.empty()) {
        buffers[0].resize(bandFloats);
        buffers[1].resize(bands > 1 ? bandFloats : 0);
        sampleBand(0, buffers[0].data());
    }
    for (std::int32_t b = 0; b < bands; ++b) {
        const std::int32_t top = b * rowsPerBand;
        const std::int32_t rows = rowsOf(b);
        samples = held.empty() ? buffers[static_cast<std::size_t>(b % 2)].data()
                               : held.data() + static_cast<std::size_t>(b) * bandFloats;
        const bool sampleNext = held.empty() && b + 1 < bands;
        out.Rows = rows;
        out.Cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), ArtCell{});
        const auto matchRow = [&](std::int32_t cellRow, std::vector<float>& scratch) {
            std::array<float, ArtSamples * 3> cell{};
            if (matcher.coloured()) {
                matchColourRow(top, rows, cellRow, scratch);
                return;
            }
            const std::int32_t y = top + cellRow;
            ArtCell* outRow = out.Cells.data() + static_cast<std::size_t>(cellRow) * columns;
            if (!diffuse) {
                for (std::int32_t x = 0; x < columns; ++x) {
                    gatherCell(samples, sampleWidth, rows, cellRow, x, cell.data());
                    matcher.match(cell.data(), {}, x, y, outRow[x], scratch);
                }
                return;
            }
            // Floyd and Steinberg's weights, the rows taken in alternate directions so that no drift builds up.
            std::swap(current, below);
            std::fill(below.begin(), below.end(), std::array<float, 3>{});
            const bool leftward = y % 2 == 1;
            for (std::int32_t i = 0; i < columns; ++i) {
                const std::int32_t x = leftward ? columns - 1 - i : i;
                const std::int32_t ahead = leftward ? -1 : 1;
                gatherCell(samples, sampleWidth, rows, cellRow, x, cell.data());
                const std::array<float, 3> residue =
                    matcher.match(cell.data(), current[static_cast<std::size_t>(x + 1)], x, y, outRow[x], scratch);
                for (std::size_t c = 0; c < 3; ++c) {
                    const float e = residue[c];
                    current[static_cast<std::size_t>(x + 1 + ahead)][c] += e * 7.0F / 16.0F;
                    below[static_cast<std::size_t>(x + 1 - ahead)][c] += e * 3.0F / 16.0F;
                    below[static_cast<std::size_t>(x + 1)][c] += e * 5.0F / 16.0F;
                    below[static_cast<std::size_t>(x + 1 + ahead)][c] += e * 1.0F / 16.0F;
                }
            }
        };
        // The next band's sampling first, the longest task and the only one that reads the picture.
        const std::int32_t first = sampleNext ? 1 : 0;
        // Each row starts from cleared scratch values, so that no cell's match depends on which rows a thread
        // matched before; diffusion's one run over the band's rows starts from clear ones too.
        workers.run(first + (diffuse ? 1 : rows), [&](std::int32_t task, std::int32_t worker) {
            std::vector<float>& own = scratches[static_cast<std::size_t>(worker)];
            std::fill(own.begin(), own.end(), 0.0F);
            if (task < first) {
                sampleBand(b + 1, buffers[static_cast<std::size_t>((b + 1) % 2)].data());
            } else if (diffuse) {
                for (std::int32_t row = 0; row < rows; ++row)
                    matchRow(row, own);
            } else {
                matchRow(task - first, own);
            }
        });
        band(out);
    }
}

Rgb ArtGround(const ArtSettings& settings)
{
    if (settings.Background)
        return *settings.Background;
    return settings.Invert ? Rgb{255, 255, 255} : Rgb{};
}

ArtBandFn CollectArt(ArtPicture& art)
{
    return [&art](const ArtPicture& band) {
        art.Columns = band.Columns;
        art.Coloured = band.Coloured;
        art.Ground = band.Ground;
        art.ForegroundOnly = band.ForegroundOnly;
        art.Rows += band.Rows;
        art.Cells.insert(art.Cells.end(), band.Cells.begin(), band.Cells.end());
    };
}

void MakeArt(const PixelSource& picture, const ArtSettings& settings, const ArtBandFn& band)
{
    MakeArt(picture, settings, SymbolMap(settings.Symbols, settings.FontFamily), band);
}

void MakeArtFromFile(const std::string& path, const ArtSettings& settings, const SymbolMap& symbols,
                     const PictureReaders& readers, const ArtBandFn& band, std::int32_t threads)
{
    // A JPEG is decoded at the smallest scale that still gives most cells six pixels across: finer than that the eye
    // cannot tell apart at the size of a character.
    const PicturePixels picture = OpenPicturePixels(DisplayPath(path), ArtJpegColumns(settings.Columns), readers);
    MakeArt(*picture.Pixels, settings, symbols, band, threads);
}

ArtPicture MakeArtFromFile(const std::string& path, const ArtSettings& settings, const SymbolMap& symbols,
                           const PictureReaders& readers)
{
    ArtPicture art;
    MakeArtFromFile(path, settings, symbols, readers, CollectArt(art));
    return art;
}

void MakeArtFromFile(const std::string& path, const ArtSettings& settings, const PictureReaders& readers,
                     const ArtBandFn& band)
{
    MakeArtFromFile(path, settings, SymbolMap(settings.Symbols, settings.FontFamily), readers, band);
}

ArtPicture MakeArtFromFile(const std::string& path, const ArtSettings& settings, const PictureReaders& readers)
{
    return MakeArtFromFile(path, settings, SymbolMap(settings.Symbols, settings.FontFamily), readers);
}

} // namespace marquetrix
