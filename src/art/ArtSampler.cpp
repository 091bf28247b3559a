/*
 * Decodes a picture's 8-bit channels to linear light through a 256-entry table and shrinks or
 * enlarges it to the sample grid with box-filter spans, which the constructor works out once for
 * columns and once for rows. Each call of next returns the following row of samples. linearRow
 * keeps the source row it decoded last, and acrossRow keeps the row it resampled last. Rows asked
 * for again by neighbouring sample rows, while the rows are requested top down, are therefore
 * decoded only once.
 */
#include "art/ArtSampler.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace marquetrix {

namespace {

// The standard sRGB decoding: levels up to 0.04045 on the straight segment (divided by 12.92), the
// rest by the 2.4 power curve. It is built once, on first use, as a function-local static.
const std::array<float, 256>& linearTable()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            t[static_cast<std::size_t>(i)] =
                static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

} // namespace

float ArtSampler::Linear(std::uint8_t value) noexcept
{
    return linearTable()[value];
}

// Inverse of Linear, computed directly rather than by table. Example: linear 0.5 gives 1.055 ·
// 0.5^(1/2.4) − 0.055 ≈ 0.7354, times 255 ≈ 187.5, rounded to 188.
std::uint8_t ArtSampler::Encoded(float linear) noexcept
{
    const double v = std::clamp(static_cast<double>(linear), 0.0, 1.0);
    const double e = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(std::clamp(e, 0.0, 1.0) * 255.0));
}

// Example shrinking 10 to 4 (scale 2.5): sample 1 covers [2.5, 5), so first = 2 with weights 0.2,
// 0.4, 0.4. Enlarging 2 to 5 (scale 0.4): sample 2 covers [0.8, 1.2), so first = 0 with weights
// 0.5, 0.5.
std::vector<ArtSampler::Span> ArtSampler::spans(std::int32_t from, std::int32_t to)
{
    // Sample i covers [i * from / to, (i + 1) * from / to) of the source.
    std::vector<Span> out(static_cast<std::size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (std::int32_t i = 0; i < to; ++i) {
        const double a = i * scale;
        const double b = (i + 1) * scale;
        Span& span = out[static_cast<std::size_t>(i)];
        // The min keeps rounding at the far end from pointing past the last source index.
        span.first = std::min(from - 1, static_cast<std::int32_t>(std::floor(a)));
        // The max ensures every sample has at least one source index, even when its interval is
        // narrower than a pixel.
        const auto last =
            std::min<std::int32_t>(from - 1, std::max(span.first, static_cast<std::int32_t>(std::ceil(b)) - 1));
        for (std::int32_t s = span.first; s <= last; ++s) {
            const double overlap = std::min<double>(b, s + 1) - std::max<double>(a, s);
            // A rounding slip can make an overlap slightly negative; it is clamped to a zero
            // weight.
            span.weights.push_back(static_cast<float>(std::max(0.0, overlap) / (b - a)));
        }
    }
    return out;
}

ArtSampler::ArtSampler(const PixelSource& source, std::int32_t width, std::int32_t height, Rgb background)
    : m_source(source), m_width(width), m_sourceWidth(source.Width()), m_background(background),
      m_columns(spans(source.Width(), width)), m_rows(spans(source.Height(), height)),
      m_downFirst(source.Height() > height)
{
    // Three planes of the source's width, red then green then blue. m_sum uses the same layout in
    // the down-first case; m_row holds three planes of the grid's width otherwise.
    m_linear.resize(static_cast<std::size_t>(std::max(0, m_sourceWidth)) * 3);
    if (m_downFirst)
        m_sum.resize(m_linear.size());
    else
        m_row.resize(static_cast<std::size_t>(width) * 3);
}

const float* ArtSampler::linearRow(std::int32_t y)
{
    if (y == m_linearIndex)
        return m_linear.data();
    const std::uint32_t* pixels = m_source.Row(y);
    const std::array<float, 256>& lin = linearTable();
    const bool alpha = m_source.HasAlpha();
    float* red = m_linear.data();
    float* green = red + m_sourceWidth;
    float* blue = green + m_sourceWidth;
    // Pixels are packed with alpha in bits 24–31 and red, green, blue below it. Blending over the
    // background happens on the encoded values before decoding, and +127 rounds the division by
    // 255.
    const auto channel = [&](std::uint32_t p, int shift, std::uint8_t back) {
        const std::uint32_t c = (p >> shift) & 0xFF;
        if (!alpha)
            return lin[c];
        const std::uint32_t a = p >> 24;
        return lin[(c * a + back * (255 - a) + 127) / 255];
    };
    for (std::int32_t x = 0; x < m_sourceWidth; ++x) {
        const std::uint32_t p = pixels[x];
        red[x] = channel(p, 16, m_background.red);
        green[x] = channel(p, 8, m_background.green);
        blue[x] = channel(p, 0, m_background.blue);
    }
    m_linearIndex = y;
    return m_linear.data();
}

// Each grid column is the weighted sum of the source columns its span names.
void ArtSampler::across(const float* in, float* red, float* green, float* blue) const
{
    const float* inRed = in;
    const float* inGreen = in + m_sourceWidth;
    const float* inBlue = in + 2 * static_cast<std::ptrdiff_t>(m_sourceWidth);
    for (std::int32_t x = 0; x < m_width; ++x) {
        const Span& span = m_columns[static_cast<std::size_t>(x)];
        float r = 0;
        float g = 0;
        float b = 0;
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            const std::size_t at = static_cast<std::size_t>(span.first) + k;
            const float w = span.weights[k];
            r += w * inRed[at];
            g += w * inGreen[at];
            b += w * inBlue[at];
        }
        red[x] = r;
        green[x] = g;
        blue[x] = b;
    }
}

const float* ArtSampler::acrossRow(std::int32_t y)
{
    if (y == m_rowIndex)
        return m_row.data();
    float* red = m_row.data();
    across(linearRow(y), red, red + m_width, red + 2 * static_cast<std::ptrdiff_t>(m_width));
    m_rowIndex = y;
    return m_row.data();
}

// Once past the grid's last row, the last row's span is used again.
void ArtSampler::next(float* red, float* green, float* blue)
{
    const Span& span = m_rows[static_cast<std::size_t>(
        std::min<std::int32_t>(m_nextRow++, static_cast<std::int32_t>(m_rows.size()) - 1))];
    if (m_downFirst) {
        // The source rows the samples' row covers, added up at the source's width, then resampled across once. The
        // first row's share starts the sums: added to zero it would be the same.
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            const float w = span.weights[k];
            const float* row = linearRow(span.first + static_cast<std::int32_t>(k));
            float* sum = m_sum.data();
            const std::size_t n = m_sum.size();
            if (k == 0) {
                for (std::size_t i = 0; i < n; ++i)
                    sum[i] = 0.0F + w * row[i];
            } else {
                for (std::size_t i = 0; i < n; ++i)
                    sum[i] += w * row[i];
            }
        }
        across(m_sum.data(), red, green, blue);
        return;
    }
    // The path for pictures enlarged down: the outputs start at zero and add each covered row
    // already resampled across. acrossRow returns a row shared with the previous sample row
    // without recomputing it.
    std::fill(red, red + m_width, 0.0F);
    std::fill(green, green + m_width, 0.0F);
    std::fill(blue, blue + m_width, 0.0F);
    for (std::size_t k = 0; k < span.weights.size(); ++k) {
        const float w = span.weights[k];
        const float* row = acrossRow(span.first + static_cast<std::int32_t>(k));
        for (std::int32_t x = 0; x < m_width; ++x) {
            red[x] += w * row[x];
            green[x] += w * row[m_width + x];
            blue[x] += w * row[2 * m_width + x];
        }
    }
}

} // namespace marquetrix
