#include "text/EastAsianWidth.h"

#include <algorithm>
#include <iterator>

namespace marquetrix {

namespace {

struct WidthRange {
    char32_t first;
    char32_t last;
    EastAsianWidth width;
};

constexpr WidthRange Ranges[] = {
#include "text/EastAsianWidthTable.inc"
};

} // namespace

EastAsianWidth EastAsianWidthOf(char32_t c) noexcept
{
    const auto* range = std::upper_bound(std::begin(Ranges), std::end(Ranges), c,
                                         [](char32_t value, const WidthRange& r) { return value < r.first; });
    if (range == std::begin(Ranges))
        return EastAsianWidth::N;
    --range;
    return c <= range->last ? range->width : EastAsianWidth::N;
}

int ColumnsOf(char32_t c) noexcept
{
    const EastAsianWidth width = EastAsianWidthOf(c);
    return width == EastAsianWidth::W || width == EastAsianWidth::F ? 2 : 1;
}

} // namespace marquetrix
