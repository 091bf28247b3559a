/*
 * Maps a code point to its East Asian Width class by a binary search over a table of ranges, then
 * derives a column count from that class and the code point's Unicode category.
 */
#include "text/EastAsianWidth.h"

#include <QChar>

#include <algorithm>
#include <iterator>

namespace marquetrix {

namespace {

struct WidthRange {
    char32_t first;
    char32_t last;
    EastAsianWidth width;
};

// The search needs these ranges sorted by first and not overlapping. Any code point that falls in
// a gap between them reads as Neutral.
constexpr WidthRange Ranges[] = {
#include "text/EastAsianWidthTable.inc"
};

} // namespace

EastAsianWidth EastAsianWidthOf(char32_t c) noexcept
{
    // upper_bound finds the first range that starts after c, so the range just before it is the
    // only one that can hold c.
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

int DisplayColumns(char32_t c) noexcept
{
    switch (c) {
    // These are format characters that still take one column. They are listed before the category
    // test, which would otherwise give them none.
    case 0x00AD:
    case 0x0600:
    case 0x0601:
    case 0x0602:
    case 0x0603:
    case 0x0604:
    case 0x0605:
    case 0x06DD:
    case 0x070F:
    case 0x0890:
    case 0x0891:
    case 0x08E2:
    case 0x110BD:
    case 0x110CD:
        return 1;
    default:
        break;
    }
    if ((c >= 0x1160 && c <= 0x11FF) || (c >= 0xD7B0 && c <= 0xD7FF))
        return 0;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control:
        return 0;
    default:
        return ColumnsOf(c);
    }
}

} // namespace marquetrix
