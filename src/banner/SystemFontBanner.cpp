#include "banner/SystemFontBanner.h"

#include "text/EastAsianWidth.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace marquetrix {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const noexcept { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const noexcept { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const noexcept { FcObjectSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;

std::string hexCode(char32_t c)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (char32_t rest = c; rest != 0 || text.size() < 4; rest >>= 4)
        text.insert(text.begin(), Digits[rest & 0xF]);
    return "U+" + text;
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// The grapheme clusters of a text, each with its first code point.
std::vector<QString> clusters(const QString& text)
{
    std::vector<QString> parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start)
            parts.push_back(text.mid(start, end - start));
        start = end;
    }
    return parts;
}

char32_t firstCodePoint(const QString& cluster)
{
    return cluster.isEmpty() ? 0 : static_cast<char32_t>(cluster.toUcs4().front());
}

/// A code point that shows nothing by itself: blanks, format characters, unassigned ones.
bool isInvisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

bool isControl(char32_t c)
{
    return QChar::category(c) == QChar::Other_Control;
}

/// A glyph's ink as the rasteriser gives it: one byte per pixel, 1 for ink.
struct GlyphInk {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Rows = 0;
    int Advance = 0;
    std::vector<std::uint8_t> Ink;
};

class Rasteriser {
public:
    Rasteriser(const SystemFontFile& face, const std::string& family, int pixelSize)
    {
        if (FT_Init_FreeType(&m_library) != 0)
            throw Error("The font system cannot start.");
        if (FT_New_Face(m_library, face.File.c_str(), face.Index, &m_face) != 0) {
            FT_Done_FreeType(m_library);
            throw Error("The font family '" + family + "' cannot be read from " + face.File + ".");
        }
        if (FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            FT_Done_Face(m_face);
            FT_Done_FreeType(m_library);
            throw Error("The font family '" + family + "' has no " + std::to_string(pixelSize) + " pixel size.");
        }
    }
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;
    ~Rasteriser()
    {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }

    /// The font's glyph for a code point, 0 when it has none.
    unsigned glyphIndex(char32_t c) const noexcept { return FT_Get_Char_Index(m_face, c); }

    /// The ink of a glyph; a glyph that will not load has no ink and no advance.
    const GlyphInk& ink(unsigned glyph)
    {
        const auto known = m_cache.find(glyph);
        if (known != m_cache.end())
            return known->second;
        GlyphInk& ink = m_cache[glyph];
        // No smoothing, the font's own hinting, and its bitmap strike where one has this size.
        if (FT_Load_Glyph(m_face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_COLOR) != 0)
            return ink;
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        ink.Left = slot->bitmap_left;
        ink.Top = slot->bitmap_top;
        ink.Width = static_cast<int>(bitmap.width);
        ink.Rows = static_cast<int>(bitmap.rows);
        ink.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
        ink.Ink.assign(static_cast<std::size_t>(ink.Width) * static_cast<std::size_t>(ink.Rows), 0);
        for (int y = 0; y < ink.Rows; ++y) {
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            for (int x = 0; x < ink.Width; ++x) {
                bool on = false;
                switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_MONO:
                    on = (row[x >> 3] & (0x80 >> (x & 7))) != 0;
                    break;
                case FT_PIXEL_MODE_GRAY:
                    on = row[x] >= 128;
                    break;
                case FT_PIXEL_MODE_BGRA:
                    on = row[x * 4 + 3] >= 128;
                    break;
                default:
                    break;
                }
                ink.Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(ink.Width) +
                        static_cast<std::size_t>(x)] = on ? 1 : 0;
            }
        }
        return ink;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    std::unordered_map<unsigned, GlyphInk> m_cache;
};

/// The pixels of one line of text: for each ink row (by its distance from the baseline) the fill number of each
/// column, 0 for a blank. A row ends at its last ink pixel.
using LineCells = std::map<int, std::vector<std::uint32_t>>;

/// Lays the glyphs of a banner into cells, one glyph at a time, and keeps the fills they are drawn with.
class CellCanvas {
public:
    CellCanvas(Rasteriser& font, const SystemFontRequest& request)
        : m_font(font), m_request(request), m_space(font.ink(font.glyphIndex(U' ')).Advance)
    {
        if (!request.FillSelf)
            m_fills.push_back(QString::fromStdString(request.Fill).normalized(QString::NormalizationForm_C));
    }

    /// Draws one line of text into its own cells.
    LineCells drawLine(const QString& line)
    {
        LineCells cells;
        // A glyph may reach left of its pen; the banner's blank left columns are cut afterwards.
        int pen = m_request.PixelSize;
        for (const QString& cluster : clusters(line))
            pen = drawCluster(cells, cluster, pen);
        return cells;
    }

    const std::vector<QString>& fills() const noexcept { return m_fills; }
    const std::vector<std::string>& missing() const noexcept { return m_missing; }

private:
    int drawCluster(LineCells& cells, const QString& cluster, int pen)
    {
        const QList<uint> codePoints = cluster.toUcs4();
        const char32_t base = codePoints.front();
        if (isControl(base))
            return pen + m_space;
        const unsigned baseGlyph = m_font.glyphIndex(base);
        if (baseGlyph == 0) {
            if (isInvisible(base))
                return pen;
            noteMissing(cluster);
            const int em = m_request.PixelSize;
            return pen + (ColumnsOf(base) == 2 ? em : (em + 1) / 2);
        }
        const std::uint32_t fill = m_request.FillSelf ? 0 : 1;
        std::uint32_t selfFill = 0;
        const auto fillNumber = [&]() -> std::uint32_t {
            if (fill != 0)
                return fill;
            if (selfFill == 0)
                selfFill = selfFillNumber(cluster);
            return selfFill;
        };

        const GlyphInk& baseInk = m_font.ink(baseGlyph);
        const int advance = baseInk.Advance;
        place(cells, baseInk, pen, fillNumber);
        // Marks after the base carry no advance of their own: they end where the base ends.
        for (qsizetype i = 1; i < codePoints.size(); ++i) {
            const unsigned glyph = m_font.glyphIndex(codePoints[i]);
            if (glyph == 0)
                continue;
            const GlyphInk& mark = m_font.ink(glyph);
            place(cells, mark, pen + advance - mark.Advance, fillNumber);
        }
        return pen + advance;
    }

    template <typename FillNumber> void place(LineCells& cells, const GlyphInk& ink, int origin, FillNumber& fillNumber)
    {
        for (int y = 0; y < ink.Rows; ++y) {
            for (int x = 0; x < ink.Width; ++x) {
                if (ink.Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(ink.Width) +
                            static_cast<std::size_t>(x)] == 0)
                    continue;
                const int column = origin + ink.Left + x;
                if (column < 0)
                    continue;
                std::vector<std::uint32_t>& row = cells[y - ink.Top];
                const auto at = static_cast<std::size_t>(column);
                if (at >= row.size()) {
                    m_pixels += at + 1 - row.size();
                    if (m_pixels > MaxSystemBannerPixels)
                        throw Error("The banner would be larger than " + std::to_string(MaxSystemBannerPixels) +
                                    " pixels; shorten the text or choose a smaller size.");
                    row.resize(at + 1, 0);
                }
                row[at] = fillNumber();
            }
        }
    }

    std::uint32_t selfFillNumber(const QString& cluster)
    {
        const auto known = m_selfFills.find(cluster);
        if (known != m_selfFills.end())
            return known->second;
        m_fills.push_back(cluster);
        const auto number = static_cast<std::uint32_t>(m_fills.size());
        m_selfFills.emplace(cluster, number);
        return number;
    }

    void noteMissing(const QString& cluster)
    {
        const std::string text = cluster.toStdString();
        if (std::find(m_missing.begin(), m_missing.end(), text) == m_missing.end())
            m_missing.push_back(text);
    }

    Rasteriser& m_font;
    const SystemFontRequest& m_request;
    const int m_space;
    std::vector<QString> m_fills;
    std::map<QString, std::uint32_t> m_selfFills;
    std::vector<std::string> m_missing;
    std::size_t m_pixels = 0;
};

/// The lines of a text; CR LF, CR and LF each end one.
std::vector<QString> textLines(const QString& text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList parts = unified.split(QLatin1Char('\n'));
    return {parts.begin(), parts.end()};
}

} // namespace

SystemFontFile FindSystemFont(const std::string& family)
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    const ObjectSet objects(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr));
    const FontSet fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts || fonts->nfont == 0)
        throw Error("The font family '" + family + "' is not installed.");

    // The same family can come in several weights and slants; the regular upright face is the one meant.
    using Rank = std::tuple<int, int, int, std::string, int>;
    std::optional<Rank> best;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetInteger(font, FC_WIDTH, 0, &width);
        const Rank rank{std::abs(weight - FC_WEIGHT_REGULAR), slant, std::abs(width - FC_WIDTH_NORMAL),
                        reinterpret_cast<const char*>(file), index};
        if (!best || rank < *best)
            best = rank;
    }
    if (!best)
        throw Error("The font family '" + family + "' is not installed.");
    return {std::get<3>(*best), std::get<4>(*best)};
}

std::vector<std::string> SystemFontFamilies()
{
    Pattern pattern(FcPatternCreate());
    const ObjectSet objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    const FontSet fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    std::vector<std::string> families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
            families.emplace_back(reinterpret_cast<const char*>(name));
    }
    std::sort(families.begin(), families.end(), [](const std::string& a, const std::string& b) {
        const int order = fromUtf8(a).compare(fromUtf8(b), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

std::string MissingCharactersNotice(const std::string& family, const std::vector<std::string>& missing)
{
    std::string list;
    for (const std::string& character : missing)
        list += (list.empty() ? "" : " ") + character;
    return "The font '" + family + "' has no glyph for " + list + "; the banner leaves them blank.";
}

void CheckFill(std::string_view fill)
{
    const QString text = fromUtf8(fill).normalized(QString::NormalizationForm_C);
    const std::vector<QString> parts = clusters(text);
    if (parts.empty())
        throw Error("The fill is empty: give one character.");
    if (parts.size() > 1)
        throw Error("The fill must be one character, not " + std::to_string(parts.size()) + " ('" + std::string(fill) +
                    "').");
    const char32_t base = firstCodePoint(parts.front());
    if (isControl(base))
        throw Error("The fill cannot be a control character (" + hexCode(base) + ").");
    if (isInvisible(base))
        throw Error("The fill must be a visible character, not " + hexCode(base) + ".");
}

SystemFontBanner DrawSystemFontBanner(std::string_view text, const SystemFontRequest& request)
{
    if (request.PixelSize < MinSystemFontSize || request.PixelSize > MaxSystemFontSize)
        throw Error("The size must be from " + std::to_string(MinSystemFontSize) + " to " +
                    std::to_string(MaxSystemFontSize) + " pixels, not " + std::to_string(request.PixelSize) + ".");
    if (!request.FillSelf)
        CheckFill(request.Fill);
    Rasteriser font(FindSystemFont(request.Family), request.Family, request.PixelSize);
    CellCanvas canvas(font, request);

    std::vector<LineCells> lines;
    for (const QString& line : textLines(fromUtf8(text).normalized(QString::NormalizationForm_C)))
        lines.push_back(canvas.drawLine(line));

    // Every fill is written as wide as the widest one, so that all pixels take the same columns.
    int pixelColumns = request.Square ? 2 : 1;
    for (const QString& fill : canvas.fills())
        pixelColumns = std::max(pixelColumns, ColumnsOf(firstCodePoint(fill)));
    std::vector<std::string> fillText{std::string(static_cast<std::size_t>(pixelColumns), ' ')};
    for (const QString& fill : canvas.fills()) {
        const std::string bytes = fill.toStdString();
        fillText.push_back(ColumnsOf(firstCodePoint(fill)) < pixelColumns ? bytes + bytes : bytes);
    }

    std::size_t left = std::numeric_limits<std::size_t>::max();
    for (const LineCells& cells : lines) {
        for (const auto& [y, row] : cells) {
            const auto ink = std::find_if(row.begin(), row.end(), [](std::uint32_t cell) { return cell != 0; });
            left = std::min(left, static_cast<std::size_t>(ink - row.begin()));
        }
    }

    SystemFontBanner banner;
    banner.Missing = canvas.missing();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n > 0)
            banner.Rows.emplace_back();
        const LineCells& cells = lines[n];
        if (cells.empty())
            continue;
        for (int y = cells.begin()->first; y <= cells.rbegin()->first; ++y) {
            std::string& out = banner.Rows.emplace_back();
            const auto row = cells.find(y);
            if (row == cells.end())
                continue;
            for (std::size_t x = left; x < row->second.size(); ++x)
                out += fillText[row->second[x]];
        }
    }
    // Empty lines at the top or bottom of the text leave no rows there.
    const auto inked = [](const std::string& row) { return !row.empty(); };
    const auto first = std::find_if(banner.Rows.begin(), banner.Rows.end(), inked);
    banner.Rows.erase(banner.Rows.begin(), first);
    const auto last = std::find_if(banner.Rows.rbegin(), banner.Rows.rend(), inked);
    banner.Rows.erase(last.base(), banner.Rows.end());
    return banner;
}

} // namespace marquetrix
