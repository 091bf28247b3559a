#include "picture/CellReduction.h"

#include <algorithm>

namespace marquetrix {

CellSize CellsFor(std::int32_t w, std::int32_t h, std::int32_t columns) noexcept
{
    if (columns <= 0 || w <= columns || h <= 0)
        return {w, h};
    // round(columns * h / w), halves upwards, in 64 bits.
    const std::int64_t rows = (2 * static_cast<std::int64_t>(columns) * h + w) / (2 * static_cast<std::int64_t>(w));
    return {columns, static_cast<std::int32_t>(std::clamp<std::int64_t>(rows, 1, h))};
}

ReducedSource::ReducedSource(const PixelSource& source, CellSize cells, Rgb background)
    : m_source(source), m_cells(cells), m_background(background), m_sourceWidth(std::max(0, source.Width())),
      m_sourceHeight(std::max(0, source.Height())), m_alpha(source.HasAlpha())
{
    m_cells.Columns = std::clamp(m_cells.Columns, 0, m_sourceWidth);
    m_cells.Rows = std::clamp(m_cells.Rows, 0, m_sourceHeight);
    m_reduce = m_cells.Columns < m_sourceWidth || m_cells.Rows < m_sourceHeight;
    const auto columns = static_cast<std::size_t>(m_cells.Columns);
    if (m_reduce) {
        m_rowSums.resize(columns);
        m_cellSums.resize(columns);
    }
    if (m_reduce || m_alpha)
        m_out.resize(columns);
}

ReducedSource::ReducedSource(std::unique_ptr<const PixelSource> source, CellSize cells, Rgb background)
    : ReducedSource(*source, cells, background)
{
    m_owned = std::move(source);
}

// Source pixel i spans [i * columns, (i + 1) * columns) and cell c spans [c * w, (c + 1) * w) on a line scaled by
// columns * w, so every overlap is a whole number; as columns <= w a pixel touches at most two cells. The pixels that
// lie wholly inside a cell are summed plainly and weighted once when the cell is done.
template <bool Alpha> void ReducedSource::sumSourceRow(const std::uint32_t* pixels) const
{
    const std::uint64_t span = static_cast<std::uint64_t>(m_cells.Columns);
    const std::uint64_t cellSpan = static_cast<std::uint64_t>(m_sourceWidth);
    // Without alpha every pixel counts as opaque, 255.
    const std::uint64_t scale = Alpha ? 1 : 255;
    Sums* cell = m_rowSums.data();
    Sums whole;
    std::uint64_t cellEnd = cellSpan;
    std::uint64_t start = 0;
    const auto flush = [&] {
        cell->red += whole.red * span * scale;
        cell->green += whole.green * span * scale;
        cell->blue += whole.blue * span * scale;
        cell->alpha += whole.alpha * span;
        whole = Sums{};
    };
    for (std::int32_t i = 0; i < m_sourceWidth; ++i, start += span) {
        const std::uint32_t p = pixels[i];
        const std::uint64_t alpha = Alpha ? p >> 24 : 255;
        const std::uint64_t red = ((p >> 16) & 0xFF) * (Alpha ? alpha : 1);
        const std::uint64_t green = ((p >> 8) & 0xFF) * (Alpha ? alpha : 1);
        const std::uint64_t blue = (p & 0xFF) * (Alpha ? alpha : 1);
        const std::uint64_t end = start + span;
        if (end < cellEnd) {
            whole.red += red;
            whole.green += green;
            whole.blue += blue;
            whole.alpha += alpha;
            continue;
        }
        // The pixel reaches the end of the cell: the part inside closes it, the rest opens the next.
        flush();
        const std::uint64_t inside = cellEnd - start;
        const std::uint64_t rest = end - cellEnd;
        cell->red += red * inside * scale;
        cell->green += green * inside * scale;
        cell->blue += blue * inside * scale;
        cell->alpha += alpha * inside;
        ++cell;
        cellEnd += cellSpan;
        if (rest > 0) {
            cell->red += red * rest * scale;
            cell->green += green * rest * scale;
            cell->blue += blue * rest * scale;
            cell->alpha += alpha * rest;
        }
    }
}

void ReducedSource::sumSourceRow(std::int32_t sourceY) const
{
    std::fill(m_rowSums.begin(), m_rowSums.end(), Sums{});
    const std::uint32_t* pixels = m_source.Row(sourceY);
    if (m_alpha)
        sumSourceRow<true>(pixels);
    else
        sumSourceRow<false>(pixels);
    m_summedRow = sourceY;
}

const std::uint32_t* ReducedSource::blendedRow(std::int32_t y) const
{
    const std::uint32_t* pixels = m_source.Row(y);
    const std::uint32_t back[3] = {m_background.red, m_background.green, m_background.blue};
    for (std::int32_t x = 0; x < m_cells.Columns; ++x) {
        const std::uint32_t p = pixels[x];
        const std::uint32_t alpha = p >> 24;
        std::uint32_t out = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t value = (p >> (16 - 8 * c)) & 0xFF;
            const std::uint32_t mixed = (value * alpha + back[c] * (255 - alpha) + 127) / 255;
            out |= mixed << (16 - 8 * c);
        }
        m_out[static_cast<std::size_t>(x)] = out;
    }
    return m_out.data();
}

const std::uint32_t* ReducedSource::Row(std::int32_t y) const
{
    if (!m_reduce)
        return m_alpha ? blendedRow(y) : m_source.Row(y);
    if (m_cells.Columns == 0)
        return m_out.data();

    // Rows scaled the same way as columns: source row j spans [j * rows, (j + 1) * rows), cell row y spans
    // [y * h, (y + 1) * h).
    const std::int64_t rowSpan = m_cells.Rows;
    const std::int64_t top = static_cast<std::int64_t>(y) * m_sourceHeight;
    const std::int64_t bottom = top + m_sourceHeight;
    std::fill(m_cellSums.begin(), m_cellSums.end(), Sums{});
    for (std::int64_t j = top / rowSpan; j * rowSpan < bottom; ++j) {
        const auto weight =
            static_cast<std::uint64_t>(std::min(bottom, (j + 1) * rowSpan) - std::max(top, j * rowSpan));
        if (m_summedRow != j)
            sumSourceRow(static_cast<std::int32_t>(j));
        for (std::size_t x = 0; x < m_cellSums.size(); ++x) {
            m_cellSums[x].red += m_rowSums[x].red * weight;
            m_cellSums[x].green += m_rowSums[x].green * weight;
            m_cellSums[x].blue += m_rowSums[x].blue * weight;
            m_cellSums[x].alpha += m_rowSums[x].alpha * weight;
        }
    }

    // Every cell covers w * h of the scaled units, each pixel counted with its alpha (255 for opaque pictures); what
    // the alpha leaves uncovered shows the background. Rounded half up.
    const std::uint64_t whole =
        static_cast<std::uint64_t>(m_sourceWidth) * static_cast<std::uint64_t>(m_sourceHeight) * 255;
    const std::uint64_t back[3] = {m_background.red, m_background.green, m_background.blue};
    for (std::size_t x = 0; x < m_cellSums.size(); ++x) {
        const Sums& s = m_cellSums[x];
        const std::uint64_t uncovered = whole - s.alpha;
        const std::uint64_t sums[3] = {s.red, s.green, s.blue};
        std::uint32_t out = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const std::uint64_t value = (sums[c] + back[c] * uncovered + whole / 2) / whole;
            out |= static_cast<std::uint32_t>(value) << (16 - 8 * c);
        }
        m_out[x] = out;
    }
    return m_out.data();
}

} // namespace marquetrix
