#include "banner/SystemFontBanner.h"

#include "fonts/FontFace.h"
#include "text/EastAsianWidth.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace marquetrix {

namespace {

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

/// The columns a text takes in a terminal.
int displayColumns(const QString& text)
{
    int columns = 0;
    for (const char32_t c : text.toUcs4())
        columns += DisplayColumns(c);
    return columns;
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

/// What the user is told about a character that carries more than MaxCombiningCharacters.
Message overlongMessage(char32_t first, std::size_t carried)
{
    return Message("The character %1 carries %2 combining characters; a banner takes at most %3 on one character.",
                   hexCode(first), carried, MaxCombiningCharacters);
}

/// Refuses a text with a grapheme cluster that carries more than MaxCombiningCharacters. Shaping stacks a cluster's
/// marks one on another, and each one searches back for its letter, so such a cluster costs the square of its
/// length; the check itself is one pass.
void checkCombiningCharacters(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; start = end, end = finder.toNextBoundary()) {
        // A code point takes at most two UTF-16 units, so only a cluster of more units needs counting.
        if (static_cast<std::size_t>(end - start) <= MaxCombiningCharacters + 1)
            continue;
        std::size_t codePoints = 0;
        for (qsizetype at = start; at < end; ++at)
            codePoints += text[at].isLowSurrogate() ? 0 : 1;
        if (codePoints > MaxCombiningCharacters + 1)
            throw FormatError(overlongMessage(text.mid(start, 2).toUcs4().front(), codePoints - 1));
    }
}

/// The family's face at the banner's size, its shaper, and the sharp ink of each glyph drawn so far.
class Rasteriser {
public:
    Rasteriser(const SystemFontFile& file, const std::string& family, int pixelSize) : m_face(file, family)
    {
        m_face.SetPixelSize(pixelSize);
        // The shaper reads the same face at the same size; it holds a reference of its own to the face.
        m_shaper = hb_ft_font_create_referenced(m_face.Handle());
    }
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;
    ~Rasteriser() { hb_font_destroy(m_shaper); }

    /// The font's glyph for a code point, 0 when it has none.
    unsigned glyphIndex(char32_t c) const noexcept { return m_face.GlyphIndex(c); }

    /// The face as the shaper sees it; positions are in 64ths of a pixel.
    hb_font_t* shaper() const noexcept { return m_shaper; }

    /// The ink of a glyph, drawn sharp; a glyph that will not load has no ink and no advance.
    const GlyphBitmap& ink(unsigned glyph)
    {
        const auto known = m_cache.find(glyph);
        if (known != m_cache.end())
            return known->second;
        GlyphBitmap& ink = m_cache[glyph];
        if (!m_face.Draw(glyph, GlyphDrawing::Sharp, ink))
            ink = GlyphBitmap();
        return ink;
    }

private:
    FontFace m_face;
    hb_font_t* m_shaper = nullptr;
    std::unordered_map<unsigned, GlyphBitmap> m_cache;
};

/// A stretch of a line in one direction and one script, shaped as one piece.
struct TextRun {
    std::size_t Start = 0;
    std::size_t Length = 0;
    FriBidiLevel Level = 0;
    hb_script_t Script = HB_SCRIPT_COMMON;
};

/// A line split into runs, in the order they are seen from left to right.
struct VisualLine {
    bool RightToLeft = false;
    std::vector<TextRun> Runs;
};

/// Orders a line by the Unicode bidirectional algorithm; the paragraph's direction is that of its first strong
/// character, left to right when it has none.
VisualLine visualRuns(const std::vector<std::uint32_t>& line)
{
    VisualLine visual;
    if (line.empty())
        return visual;
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    fribidi_get_bidi_types(line.data(), length, types.data());
    fribidi_get_bracket_types(line.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0)
        throw Error(Message("The text is too long to be ordered for display."));
    const FriBidiLevel paragraph = FRIBIDI_DIR_TO_LEVEL(direction);
    visual.RightToLeft = paragraph % 2 == 1;
    // Tabs, and the blanks before a tab and at the end of the line, take the paragraph's direction.
    bool blanks = true;
    for (std::size_t i = line.size(); i-- > 0;) {
        if (types[i] == FRIBIDI_TYPE_SS || types[i] == FRIBIDI_TYPE_BS) {
            levels[i] = paragraph;
            blanks = true;
        } else if (blanks && (FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types[i]) || FRIBIDI_IS_ISOLATE(types[i]))) {
            levels[i] = paragraph;
        } else {
            blanks = false;
        }
    }

    // Blanks, digits and marks belong to the script before them (or, at the start, to the first one after them).
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(line.size(), HB_SCRIPT_INVALID);
    hb_script_t current = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const hb_script_t script = hb_unicode_script(unicode, line[i]);
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN)
            current = script;
        scripts[i] = current;
    }
    const auto firstScript =
        std::find_if(scripts.begin(), scripts.end(), [](hb_script_t script) { return script != HB_SCRIPT_INVALID; });
    std::fill(scripts.begin(), firstScript, firstScript == scripts.end() ? HB_SCRIPT_COMMON : *firstScript);

    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0 && levels[i] == levels[i - 1] && scripts[i] == scripts[i - 1])
            ++visual.Runs.back().Length;
        else
            visual.Runs.push_back({i, 1, levels[i], scripts[i]});
    }
    // From the highest level down to the lowest odd one, every sequence of runs at that level or above turns round.
    FriBidiLevel highest = 0;
    FriBidiLevel lowestOdd = std::numeric_limits<FriBidiLevel>::max();
    for (const TextRun& run : visual.Runs) {
        highest = std::max(highest, run.Level);
        if (run.Level % 2 == 1)
            lowestOdd = std::min(lowestOdd, run.Level);
    }
    for (int level = highest; level >= lowestOdd; --level) {
        for (auto run = visual.Runs.begin(); run != visual.Runs.end();) {
            if (run->Level < level) {
                ++run;
                continue;
            }
            const auto end =
                std::find_if(run, visual.Runs.end(), [level](const TextRun& r) { return r.Level < level; });
            std::reverse(run, end);
            run = end;
        }
    }
    return visual;
}

struct BufferDeleter {
    void operator()(hb_buffer_t* b) const noexcept { hb_buffer_destroy(b); }
};
using ShapeBuffer = std::unique_ptr<hb_buffer_t, BufferDeleter>;

/// A distance in 64ths of a pixel, rounded to whole pixels.
int pixels(std::int64_t sixtyFourths) noexcept
{
    return static_cast<int>((sixtyFourths + 32) >> 6);
}

/// The pixels of one line of text: for each ink row (by its distance from the baseline) the fill number of each
/// column, 0 for a blank. A row ends at its last ink pixel.
using LineCells = std::map<int, std::vector<std::uint32_t>>;

/// A line as drawn, and the direction of its paragraph.
struct DrawnLine {
    LineCells Cells;
    bool RightToLeft = false;
};

/// Shapes the runs of a line, lays their glyphs into cells and keeps the fills they are drawn with.
class CellCanvas {
public:
    CellCanvas(Rasteriser& font, const SystemFontRequest& request)
        : m_font(font), m_request(request), m_space(font.ink(font.glyphIndex(U' ')).Advance),
          m_buffer(hb_buffer_create())
    {
        if (!hb_buffer_allocation_successful(m_buffer.get()))
            throw Error(Message("The banner cannot be drawn: out of memory."));
        if (!request.FillSelf)
            m_fills.push_back(QString::fromStdString(request.Fill).normalized(QString::NormalizationForm_C));
    }

    /// Draws one line of text into its own cells.
    DrawnLine drawLine(const QString& text)
    {
        const QList<uint> ucs4 = text.toUcs4();
        const std::vector<std::uint32_t> line(ucs4.begin(), ucs4.end());
        const VisualLine visual = visualRuns(line);
        DrawnLine drawn;
        drawn.RightToLeft = visual.RightToLeft;
        // A glyph may reach left of its pen; the banner's blank left columns are cut afterwards.
        std::int64_t pen = std::int64_t{m_request.PixelSize} * 64;
        for (const TextRun& run : visual.Runs)
            pen = drawRun(drawn.Cells, line, run, pen);
        ++m_lines;
        return drawn;
    }

    const std::vector<QString>& fills() const noexcept { return m_fills; }
    /// Each character the font lacks, once, in the order of the text (not the order it was drawn in).
    std::vector<std::string> missing() const
    {
        std::vector<MissingCharacter> inTextOrder = m_missing;
        std::stable_sort(inTextOrder.begin(), inTextOrder.end(), [](const auto& a, const auto& b) {
            return std::tie(a.Line, a.Position) < std::tie(b.Line, b.Position);
        });
        std::vector<std::string> characters;
        std::unordered_set<std::string> named;
        for (const MissingCharacter& missing : inTextOrder) {
            if (named.insert(missing.Text).second)
                characters.push_back(missing.Text);
        }
        return characters;
    }

    /// Counts pixels of the banner, blank ones within its rows included, against MaxSystemBannerPixels.
    void countPixels(std::size_t added)
    {
        m_pixels += added;
        if (m_pixels > MaxSystemBannerPixels)
            throw FormatError(
                Message("The banner would be larger than %1 pixels; shorten the text or choose a smaller size.",
                        MaxSystemBannerPixels));
    }

private:
    std::int64_t drawRun(LineCells& cells, const std::vector<std::uint32_t>& line, const TextRun& run, std::int64_t pen)
    {
        hb_buffer_t* buffer = m_buffer.get();
        hb_buffer_clear_contents(buffer);
        // The whole line is the context, so that letters join across the edges of a run.
        hb_buffer_add_utf32(buffer, line.data(), static_cast<int>(line.size()), static_cast<unsigned>(run.Start),
                            static_cast<int>(run.Length));
        hb_buffer_set_direction(buffer, run.Level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, run.Script);
        const std::size_t end = run.Start + run.Length;
        hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>((run.Start == 0 ? HB_BUFFER_FLAG_BOT : 0) |
                                                                   (end == line.size() ? HB_BUFFER_FLAG_EOT : 0)));
        hb_shape(m_font.shaper(), buffer, nullptr, 0);
        if (!hb_buffer_allocation_successful(buffer))
            throw Error(Message("The banner cannot be drawn: out of memory."));

        unsigned count = 0;
        const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        // A cluster runs from its first character to the first character of the next cluster of the line.
        std::vector<std::size_t> starts;
        starts.reserve(count);
        for (unsigned i = 0; i < count; ++i)
            starts.push_back(glyphs[i].cluster);
        std::sort(starts.begin(), starts.end());
        const auto clusterEnd = [&](std::size_t start) {
            const auto next = std::upper_bound(starts.begin(), starts.end(), start);
            return next == starts.end() ? end : *next;
        };
        // The text is checked before shaping, but a ligature joins clusters: a cluster's text is taken only up to the
        // length one character may have, so that no glyph costs more than that.
        const auto clusterText = [&](std::size_t start) {
            const std::size_t stop = std::min(clusterEnd(start), start + MaxCombiningCharacters + 1);
            const std::u32string text(line.begin() + static_cast<std::ptrdiff_t>(start),
                                      line.begin() + static_cast<std::ptrdiff_t>(stop));
            return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
        };

        for (unsigned i = 0; i < count; ++i) {
            const std::size_t cluster = glyphs[i].cluster;
            const bool firstOfCluster = i == 0 || glyphs[i - 1].cluster != cluster;
            const char32_t base = line[cluster];
            if (isControl(base)) {
                if (firstOfCluster)
                    pen += std::int64_t{m_space} * 64;
                continue;
            }
            const unsigned glyph = glyphs[i].codepoint;
            if (glyph == 0) {
                pen += missingAdvance(clusterText(cluster), cluster, firstOfCluster);
                continue;
            }
            const GlyphBitmap& ink = m_font.ink(glyph);
            // The rasteriser's rounded advance, changed by what the shaper adds or takes away (kerning); none for a
            // glyph the shaper gives no room (a mark, an invisible character).
            const hb_position_t shaped = positions[i].x_advance;
            const hb_position_t nominal = hb_font_get_glyph_h_advance(m_font.shaper(), glyph);
            const std::int64_t advance = shaped == 0 ? 0 : std::int64_t{ink.Advance} * 64 + (shaped - nominal);
            std::uint32_t fill = m_request.FillSelf ? 0 : 1;
            const auto fillNumber = [&]() -> std::uint32_t {
                if (fill == 0)
                    fill = clusterEnd(cluster) - cluster > MaxCombiningCharacters + 1
                               ? plainFillNumber()
                               : selfFillNumber(clusterText(cluster));
                return fill;
            };
            place(cells, ink, pixels(pen + positions[i].x_offset), pixels(positions[i].y_offset), fillNumber);
            pen += advance;
        }
        return pen;
    }

    /// The room a glyph the font lacks leaves, in 64ths of a pixel: a gap of one em for a wide character and half an
    /// em for any other, once per cluster; nothing for a mark or an invisible character.
    std::int64_t missingAdvance(const QString& cluster, std::size_t position, bool firstOfCluster)
    {
        const QList<uint> codePoints = cluster.toUcs4();
        const char32_t base = codePoints.front();
        if (m_font.glyphIndex(base) == 0 && !isInvisible(base)) {
            if (!firstOfCluster)
                return 0;
            noteMissing(cluster, position);
            const int em = m_request.PixelSize;
            return std::int64_t{ColumnsOf(base) == 2 ? em : (em + 1) / 2} * 64;
        }
        for (const char32_t c : codePoints) {
            if (m_font.glyphIndex(c) == 0 && !isInvisible(c))
                noteMissing(QString::fromUcs4(&c, 1), position);
        }
        return 0;
    }

    template <typename FillNumber>
    void place(LineCells& cells, const GlyphBitmap& ink, int origin, int rise, FillNumber& fillNumber)
    {
        for (int y = 0; y < ink.Rows; ++y) {
            for (int x = 0; x < ink.Width; ++x) {
                if (ink.Coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(ink.Width) +
                                 static_cast<std::size_t>(x)] == 0)
                    continue;
                const int column = origin + ink.Left + x;
                if (column < 0)
                    continue;
                std::vector<std::uint32_t>& row = cells[y - ink.Top - rise];
                const auto at = static_cast<std::size_t>(column);
                if (at >= row.size()) {
                    countPixels(at + 1 - row.size());
                    row.resize(at + 1, 0);
                }
                row[at] = fillNumber();
            }
        }
    }

    /// The fill of a cluster whose own text cannot fill its pixels.
    std::uint32_t plainFillNumber()
    {
        if (m_plainFill == 0) {
            m_fills.push_back(QStringLiteral("#"));
            m_plainFill = static_cast<std::uint32_t>(m_fills.size());
        }
        return m_plainFill;
    }

    std::uint32_t selfFillNumber(const QString& cluster)
    {
        const auto known = m_selfFills.find(cluster);
        if (known != m_selfFills.end())
            return known->second;
        // A mark without a base of its own is shown on a dotted circle, as text editors show it.
        const QChar::Category category = QChar::category(firstCodePoint(cluster));
        const bool lone = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                          category == QChar::Mark_Enclosing;
        m_fills.push_back(lone ? QString(QChar(0x25CC)) + cluster : cluster);
        const auto number = static_cast<std::uint32_t>(m_fills.size());
        m_selfFills.emplace(cluster, number);
        return number;
    }

    void noteMissing(const QString& cluster, std::size_t position)
    {
        m_missing.push_back({m_lines, position, cluster.toStdString()});
    }

    Rasteriser& m_font;
    const SystemFontRequest& m_request;
    const int m_space;
    ShapeBuffer m_buffer;
    std::vector<QString> m_fills;
    std::map<QString, std::uint32_t> m_selfFills;
    std::uint32_t m_plainFill = 0;
    struct MissingCharacter {
        std::size_t Line = 0;
        std::size_t Position = 0;
        std::string Text;
    };
    std::vector<MissingCharacter> m_missing;
    std::size_t m_lines = 0;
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

Message MissingCharactersNotice(const std::string& family, const std::vector<std::string>& missing)
{
    std::string list;
    for (const std::string& character : missing)
        list += (list.empty() ? "" : " ") + character;
    return Message("The font '%1' has no glyph for %2; the banner leaves them blank.", family, list);
}

void CheckFill(std::string_view fill)
{
    const QString typed = fromUtf8(fill);
    checkCombiningCharacters(typed);
    const QString text = typed.normalized(QString::NormalizationForm_C);
    const std::vector<QString> parts = clusters(text);
    if (parts.empty())
        throw Error(Message("The fill is empty: give one character."));
    if (parts.size() > 1)
        throw Error(Message("The fill must be one character, not %1 ('%2').", parts.size(), fill));
    const char32_t base = firstCodePoint(parts.front());
    if (isControl(base))
        throw Error(Message("The fill cannot be a control character (%1).", hexCode(base)));
    if (isInvisible(base))
        throw Error(Message("The fill must be a visible character, not %1.", hexCode(base)));
}

SystemFontBanner DrawSystemFontBanner(std::string_view text, const SystemFontRequest& request)
{
    if (request.PixelSize < MinSystemFontSize || request.PixelSize > MaxSystemFontSize)
        throw Error(Message("The size must be from %1 to %2 pixels, not %3.", MinSystemFontSize, MaxSystemFontSize,
                            request.PixelSize));
    if (!request.FillSelf)
        CheckFill(request.Fill);
    // Before the text is normalised or shaped, both of which take the square of a cluster's length.
    const QString typed = fromUtf8(text);
    checkCombiningCharacters(typed);
    Rasteriser font(FindSystemFont(request.Family), request.Family, request.PixelSize);
    CellCanvas canvas(font, request);

    std::vector<DrawnLine> lines;
    for (const QString& line : textLines(typed.normalized(QString::NormalizationForm_C)))
        lines.push_back(canvas.drawLine(line));

    // Every pixel takes the same columns in a terminal, so that the banner's columns line up: as many as the widest
    // character a cluster's own text starts with, or as the whole fill the user gave. A fill of half as many columns
    // is written twice. A cluster's own text of any other width (a consonant with its vowel sign, a conjunct or a
    // ligature takes two columns or more) is not: its pixels are written with the plain fill instead.
    int pixelColumns = request.Square ? 2 : 1;
    for (const QString& fill : canvas.fills())
        pixelColumns =
            std::max(pixelColumns, request.FillSelf ? ColumnsOf(firstCodePoint(fill)) : displayColumns(fill));
    // A right-to-left fill (Hebrew, Arabic) is followed by a left-to-right mark, and so is the start of its row, so
    // that an editor or a terminal that orders text by its direction shows every pixel where it was drawn.
    const std::string leftToRightMark = "\u200e";
    std::vector<std::string> fillText{std::string(static_cast<std::size_t>(pixelColumns), ' ')};
    std::vector<bool> rightToLeftFill{false};
    for (const QString& fill : canvas.fills()) {
        const int columns = displayColumns(fill);
        if (columns != pixelColumns && columns * 2 != pixelColumns) {
            fillText.emplace_back(static_cast<std::size_t>(pixelColumns), '#');
            rightToLeftFill.push_back(false);
            continue;
        }
        const std::string bytes = fill.toStdString();
        const QChar::Direction direction = QChar::direction(firstCodePoint(fill));
        rightToLeftFill.push_back(direction == QChar::DirR || direction == QChar::DirAL);
        fillText.push_back((columns < pixelColumns ? bytes + bytes : bytes) +
                           (rightToLeftFill.back() ? leftToRightMark : ""));
    }

    // Left-to-right lines start at the same pen; a right-to-left one ends where the widest line ends.
    struct Extent {
        std::int64_t Left = 0;
        std::int64_t Right = 0;
    };
    std::vector<std::optional<Extent>> extents;
    std::int64_t widest = 0;
    std::optional<std::int64_t> leftToRightStart;
    std::int64_t leftToRightEnd = std::numeric_limits<std::int64_t>::min();
    for (const DrawnLine& line : lines) {
        std::optional<Extent>& extent = extents.emplace_back();
        for (const auto& [y, row] : line.Cells) {
            const auto ink = std::find_if(row.begin(), row.end(), [](std::uint32_t cell) { return cell != 0; });
            const Extent rowExtent{ink - row.begin(), static_cast<std::int64_t>(row.size()) - 1};
            extent = extent ? Extent{std::min(extent->Left, rowExtent.Left), std::max(extent->Right, rowExtent.Right)}
                            : rowExtent;
        }
        if (!extent)
            continue;
        widest = std::max(widest, extent->Right - extent->Left + 1);
        if (!line.RightToLeft) {
            leftToRightStart = std::min(leftToRightStart.value_or(extent->Left), extent->Left);
            leftToRightEnd = std::max(leftToRightEnd, extent->Right);
        }
    }
    const std::int64_t rightEdge = std::max(leftToRightEnd, leftToRightStart.value_or(0) + widest - 1);
    std::vector<std::int64_t> shifts(lines.size(), 0);
    std::int64_t left = std::numeric_limits<std::int64_t>::max();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (!extents[n])
            continue;
        if (lines[n].RightToLeft)
            shifts[n] = rightEdge - extents[n]->Right;
        left = std::min(left, extents[n]->Left + shifts[n]);
    }

    // The fills of a row of line n's cells, from the banner's first column to the row's last ink pixel: column x of
    // the line's cells stands at x + shift in the banner, whose first column is left.
    const auto eachFill = [&](std::size_t n, const std::vector<std::uint32_t>& row, auto&& use) {
        const std::int64_t shift = shifts[n];
        const auto end = static_cast<std::int64_t>(row.size()) + shift;
        for (std::int64_t at = left; at < end; ++at)
            use(at < shift ? 0 : row[static_cast<std::size_t>(at - shift)]);
    };
    // The rows are measured before they are written, so that a banner beyond its limits is refused before its text
    // takes memory: the blanks that move a right-to-left line count as pixels, and the bytes of the text, every row
    // with its line end, are counted too, since a fill of many bytes (a cluster's own text) makes a banner of few
    // pixels large.
    std::size_t rowCount = 0;
    std::size_t bytes = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        rowCount += n > 0 ? 1 : 0;
        const LineCells& cells = lines[n].Cells;
        if (!cells.empty())
            rowCount += static_cast<std::size_t>(cells.rbegin()->first - cells.begin()->first + 1);
        for (const auto& [y, row] : cells) {
            if (shifts[n] > left)
                canvas.countPixels(static_cast<std::size_t>(shifts[n] - left));
            bool rightToLeft = false;
            eachFill(n, row, [&](std::uint32_t fill) {
                bytes += fillText[fill].size();
                rightToLeft = rightToLeft || rightToLeftFill[fill];
            });
            bytes += rightToLeft ? leftToRightMark.size() : 0;
        }
        if (bytes + rowCount > MaxSystemBannerBytes)
            throw FormatError(
                Message("The banner would be larger than %1 MiB; shorten the text or choose a smaller size.",
                        MaxSystemBannerBytes >> 20));
    }

    SystemFontBanner banner;
    banner.Missing = canvas.missing();
    banner.Rows.reserve(rowCount);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n > 0)
            banner.Rows.emplace_back();
        const LineCells& cells = lines[n].Cells;
        if (cells.empty())
            continue;
        for (int y = cells.begin()->first; y <= cells.rbegin()->first; ++y) {
            std::string& out = banner.Rows.emplace_back();
            const auto row = cells.find(y);
            if (row == cells.end())
                continue;
            bool rightToLeft = false;
            eachFill(n, row->second, [&](std::uint32_t fill) {
                out += fillText[fill];
                rightToLeft = rightToLeft || rightToLeftFill[fill];
            });
            if (rightToLeft)
                out.insert(0, leftToRightMark);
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
