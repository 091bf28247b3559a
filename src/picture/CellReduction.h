#pragma once

#include "picture/Pixels.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace marquetrix {

/// Largest width in cells a page may be reduced to.
inline constexpr std::int32_t MaxColumns = 4000;

/// The size of a page in cells.
struct CellSize {
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
    friend bool operator==(const CellSize&, const CellSize&) = default;
};

/// The cells of a w x h picture reduced to at most `columns` cells across: rows = round(columns * h / w), at least
/// one. A picture no wider than `columns`, or columns of 0 or less (the original size), keeps its size.
CellSize CellsFor(std::int32_t w, std::int32_t h, std::int32_t columns) noexcept;

/// The cells of a page: each cell the average of the source area it covers (a box filter, pixels at the edges
/// weighted by the part that lies inside the cell), pixels with alpha blended over the background first. A source of
/// the cells' own size without alpha is handed on untouched. Rows are best read from the top down: each source row
/// is then read once.
class ReducedSource : public PixelSource {
public:
    /// Reduces `source` to `cells`, which must be no larger than the source in either direction (CellsFor, also when
    /// the source was decoded at a smaller scale than the picture the cells were counted for).
    ReducedSource(const PixelSource& source, CellSize cells, Rgb background);
    /// The same over a source it keeps.
    ReducedSource(std::unique_ptr<const PixelSource> source, CellSize cells, Rgb background);

    std::int32_t Width() const override { return m_cells.Columns; }
    std::int32_t Height() const override { return m_cells.Rows; }
    const std::uint32_t* Row(std::int32_t y) const override;

private:
    struct Sums {
        std::uint64_t red = 0;
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
        std::uint64_t alpha = 0;
    };
    void sumSourceRow(std::int32_t sourceY) const;
    template <bool Alpha> void sumSourceRow(const std::uint32_t* pixels) const;
    const std::uint32_t* blendedRow(std::int32_t y) const;

    std::unique_ptr<const PixelSource> m_owned;
    const PixelSource& m_source;
    CellSize m_cells;
    Rgb m_background;
    std::int32_t m_sourceWidth = 0;
    std::int32_t m_sourceHeight = 0;
    bool m_alpha = false;
    bool m_reduce = false;
    // The horizontal sums of the source row read last, kept because a row on the border of two cell rows counts
    // for both.
    mutable std::vector<Sums> m_rowSums;
    mutable std::int32_t m_summedRow = -1;
    mutable std::vector<Sums> m_cellSums;
    mutable std::vector<std::uint32_t> m_out;
};

} // namespace marquetrix
