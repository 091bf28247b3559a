/*
 * Turns rendered glyphs into the precomputed masks the matcher compares a picture cell with. Each
 * glyph's pixel coverage is averaged onto the sample grid through a light function and blurred by
 * a Gaussian reflected at the cell's edges. It is then reduced to per-sample weights, per-symbol
 * sums, and the terms of a two-colour least-squares fit. SymbolMap renders its glyphs once at
 * construction. It makes the masks for a look on first request and keeps them, so later requests
 * with an equal look get the same object.
 */
#include "art/SymbolMap.h"

#include "art/ArtSampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace marquetrix {

namespace {

// A Gaussian blur of the cell's samples, reflected at the cell's edges: symmetric, and each row adds up to 1.
std::vector<float> cellBlur(float sigmaAcross, float sigmaDown)
{
    // Builds an n × n matrix, where row i gives the weight of sample j. Mirroring about the edges
    // −0.5 and n − 0.5 keeps a sample near an edge from losing blur weight outside the cell. A
    // sigma of 0.01 or less gives the identity.
    const auto kernel = [](int n, float sigma) {
        std::vector<float> k(static_cast<std::size_t>(n * n), 0.0F);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                if (sigma <= 0.01F) {
                    k[static_cast<std::size_t>(i * n + j)] = i == j ? 1.0F : 0.0F;
                    continue;
                }
                float total = 0;
                // The images of sample j mirrored at the cell's edges, a few times over.
                for (int m = -4; m <= 4; ++m) {
                    const float straight = static_cast<float>(j + 2 * m * n);
                    const float mirrored = static_cast<float>(2 * m * n - 1 - j);
                    for (const float at : {straight, mirrored}) {
                        const float d = static_cast<float>(i) - at;
                        total += std::exp(-d * d / (2 * sigma * sigma));
                    }
                }
                k[static_cast<std::size_t>(i * n + j)] = total;
            }
        }
        // Rows are normalised only after every image is summed, so the nine images each way need
        // not capture the whole Gaussian.
        for (int i = 0; i < n; ++i) {
            float row = 0;
            for (int j = 0; j < n; ++j)
                row += k[static_cast<std::size_t>(i * n + j)];
            for (int j = 0; j < n; ++j)
                k[static_cast<std::size_t>(i * n + j)] /= row;
        }
        return k;
    };
    const std::vector<float> kx = kernel(ArtSampleColumns, sigmaAcross);
    const std::vector<float> ky = kernel(ArtSampleRows, sigmaDown);
    // The separable 2-D blur as a 128 × 128 matrix: the entry for sample (y, x) from sample (v, u)
    // is ky[y][v] · kx[x][u].
    std::vector<float> g(static_cast<std::size_t>(ArtSamples * ArtSamples));
    for (int y = 0; y < ArtSampleRows; ++y) {
        for (int x = 0; x < ArtSampleColumns; ++x) {
            for (int v = 0; v < ArtSampleRows; ++v) {
                for (int u = 0; u < ArtSampleColumns; ++u) {
                    g[static_cast<std::size_t>((y * ArtSampleColumns + x) * ArtSamples + v * ArtSampleColumns + u)] =
                        ky[static_cast<std::size_t>(y * ArtSampleRows + v)] *
                        kx[static_cast<std::size_t>(x * ArtSampleColumns + u)];
                }
            }
        }
    }
    return g;
}

// The masks compared as the eye sees them from reading distance: both the cell and the symbol blurred by G, so that
// the error |G(p - model)|^2 needs G^2 a against the cell's own samples and |G a|^2.
SymbolMasks makeMasks(const ArtGlyphs& glyphs, const std::function<float(float)>& light, float blur, float sharp)
{
    SymbolMasks m;
    m.count = static_cast<std::int32_t>(glyphs.Symbols.size());
    // Rounded up to a multiple of 8 (13 symbols give 16). The padding symbols stay zero in every
    // array.
    m.stride = (m.count + 7) / 8 * 8;
    m.bySample.assign(static_cast<std::size_t>(ArtSamples) * m.stride, 0.0F);
    m.sum.assign(static_cast<std::size_t>(m.stride), 0.0F);
    m.sumSquares.assign(static_cast<std::size_t>(m.stride), 0.0F);
    m.coverage.assign(static_cast<std::size_t>(ArtSamples) * m.stride, 0.0F);
    m.sharpSquares.assign(static_cast<std::size_t>(m.stride), 0.0F);
    // Pixels of a cell per sample each way, by integer division. With the current constants, each
    // is 1.
    constexpr int across = ArtCellPixelWidth / ArtSampleColumns;
    constexpr int down = ArtCellPixelHeight / ArtSampleRows;
    // Both directions in the same unit: half a cell's width.
    const float halfWidth = blur * ArtCellPixelWidth / 2.0F;
    const std::vector<float> g = cellBlur(halfWidth / (static_cast<float>(ArtCellPixelWidth) / ArtSampleColumns),
                                          halfWidth / (static_cast<float>(ArtCellPixelHeight) / ArtSampleRows));
    std::array<float, ArtSamples> a{};
    std::array<float, ArtSamples> ga{};
    for (std::int32_t s = 0; s < m.count; ++s) {
        const std::vector<float>& pixels = glyphs.Pixels[static_cast<std::size_t>(s)];
        for (int sy = 0; sy < ArtSampleRows; ++sy) {
            for (int sx = 0; sx < ArtSampleColumns; ++sx) {
                float total = 0;
                for (int y = 0; y < down; ++y) {
                    for (int x = 0; x < across; ++x)
                        total += light(
                            pixels[static_cast<std::size_t>((sy * down + y) * ArtCellPixelWidth + sx * across + x)]);
                }
                a[static_cast<std::size_t>(sy * ArtSampleColumns + sx)] = total / (across * down);
            }
        }
        const auto blurred = [&g](const std::array<float, ArtSamples>& in) {
            std::array<float, ArtSamples> out{};
            for (int i = 0; i < ArtSamples; ++i) {
                float v = 0;
                for (int j = 0; j < ArtSamples; ++j)
                    v += g[static_cast<std::size_t>(i * ArtSamples + j)] * in[static_cast<std::size_t>(j)];
                out[static_cast<std::size_t>(i)] = v;
            }
            return out;
        };
        ga = blurred(a);
        const std::array<float, ArtSamples> gga = blurred(ga);
        // bySample is sample-major (sample i's weights for all symbols are contiguous). It holds
        // G² a plus `sharp` times the unblurred coverage. `sum` adds up the unblurred coverage,
        // while `sumSquares` is |G a|².
        for (int i = 0; i < ArtSamples; ++i) {
            m.bySample[static_cast<std::size_t>(i) * m.stride + s] =
                gga[static_cast<std::size_t>(i)] + sharp * a[static_cast<std::size_t>(i)];
            m.sum[static_cast<std::size_t>(s)] += a[static_cast<std::size_t>(i)];
            m.sumSquares[static_cast<std::size_t>(s)] +=
                ga[static_cast<std::size_t>(i)] * ga[static_cast<std::size_t>(i)];
        }
        for (int i = 0; i < ArtSamples; ++i) {
            m.coverage[static_cast<std::size_t>(s) * ArtSamples + static_cast<std::size_t>(i)] =
                a[static_cast<std::size_t>(i)];
            m.sharpSquares[static_cast<std::size_t>(s)] +=
                a[static_cast<std::size_t>(i)] * a[static_cast<std::size_t>(i)];
        }
        // The largest mean coverage of any symbol in the set.
        m.brightest = std::max(m.brightest, m.sum[static_cast<std::size_t>(s)] / ArtSamples);
    }
    m.fitA.assign(static_cast<std::size_t>(m.stride), 0.0F);
    m.fitB.assign(m.fitA.size(), 0.0F);
    m.fitC.assign(m.fitA.size(), 0.0F);
    m.fitD.assign(m.fitA.size(), 0.0F);
    // uu, uv and vv form the Gram matrix of the mask and its complement, built from the sums
    // above. fitA, fitB and fitC are vv/det, uv/det and uu/det; the inverse's off-diagonal entry
    // is −fitB. Example: the blank has a = 0, so uu = uv = 0, vv = 128, det = 0, and it gets fitD
    // = 1/128, a one-colour mean.
    for (std::int32_t s = 0; s < m.count; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const float n = ArtSamples;
        const float uu = m.sumSquares[i];
        const float uv = m.sum[i] - uu;
        const float vv = n - 2 * m.sum[i] + uu;
        const float det = uu * vv - uv * uv;
        if (det < 1e-4F * n * n) {
            m.fitD[i] = 1.0F / n;
        } else {
            m.fitA[i] = vv / det;
            m.fitB[i] = uv / det;
            m.fitC[i] = uu / det;
        }
    }
    return m;
}

// A glyph's coverage (0 to 1) as the light the matcher compares with a picture.
std::function<float(float)> lightOf(MaskLight light)
{
    switch (light) {
    case MaskLight::LightInk: {
        const float full = ArtSampler::Linear(ArtLightInk);
        return [full](float a) {
            return ArtSampler::Linear(static_cast<std::uint8_t>(std::lround(a * ArtLightInk))) / full;
        };
    }
    case MaskLight::DarkInk:
        return [](float a) {
            return 1.0F - ArtSampler::Linear(static_cast<std::uint8_t>(std::lround((1.0F - a) * 255.0F)));
        };
    case MaskLight::Coverage:
        break;
    }
    // Coverage, and any other value, uses the coverage unchanged.
    return [](float a) { return a; };
}

} // namespace

// Glyphs are rendered here once, and MakeArtGlyphs may throw for an unknown family. Masks are made
// later, one set for each look requested.
SymbolMap::SymbolMap(ArtSymbols symbols, const std::string& family)
    : m_symbols(symbols), m_family(family), m_glyphs(MakeArtGlyphs(symbols, family))
{
}

const SymbolMasks& SymbolMap::masks(const MaskLook& look) const
{
    // The lock is held while makeMasks runs, so concurrent callers wanting a new look wait rather
    // than build it twice.
    const std::lock_guard<std::mutex> hold(m_masksLock);
    for (const auto& [made, masks] : m_masks) {
        if (made == look)
            return *masks;
    }
    // Masks are held through unique_ptr, so references handed out earlier stay valid when the list
    // grows; the code here only ever appends to the list.
    m_masks.emplace_back(
        look, std::make_unique<const SymbolMasks>(makeMasks(m_glyphs, lightOf(look.Light), look.Blur, look.Sharp)));
    return *m_masks.back().second;
}

} // namespace marquetrix
