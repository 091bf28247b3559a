/*
 * Reads the bundled banner fonts, whose glyph blocks each follow a line holding "[~c]" for their
 * byte c. ReadFontHeader finds the first line containing HeightKey, parses the number with
 * ParseHeight and takes the case rule from the line after it. FindGlyph then copies the Height
 * lines after a byte's first marker line, while GlyphIndex finds every byte's marker line in one
 * pass so later lookups need no search. The functions keep no shared state; all of them work on
 * the same vector of the font's lines.
 */
#include "banner/BannerFont.h"

#include "core/Paths.h"

#include <limits>

namespace marquetrix {

std::string FontFileName(const std::string& fontsFolder, int index)
{
    std::string name = JoinPath(fontsFolder, std::to_string(index));
    // The suffix is appended to the joined name itself, so index 3 ends in "3yuan.txt".
    name += "yuan.txt";
    return name;
}

std::string GlyphMarker(unsigned char c)
{
    std::string marker = "[~";
    marker += static_cast<char>(c);
    marker += ']';
    return marker;
}

std::int32_t ParseHeight(std::string_view text)
{
    const auto bad = [text]() {
        std::string message = "'";
        message += text;
        message += "' is not a valid integer value.";
        return FormatError(message);
    };
    std::size_t at = 0;
    // Only spaces are skipped here; a leading tab makes the text fail as a non-digit.
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Nothing left after the blanks and sign ("", "+", "  -") is no number.
    if (at == text.size())
        throw bad();
    // Gathered as a negative number, so the smallest 32-bit value fits as well.
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9')
            throw bad();
        // For "-2147483648" the value runs 0, -2, -21, … -2147483648 and passes the check below;
        // any further digit pushes it below the 32-bit minimum and throws at once, so the 64-bit
        // value never overflows.
        value = value * 10 - (c - '0');
        if (value < std::int64_t{std::numeric_limits<std::int32_t>::min()})
            throw bad();
    }
    if (!negative) {
        // "2147483648" is accepted while negative, then exceeds the maximum once flipped and
        // throws.
        value = -value;
        if (value > std::numeric_limits<std::int32_t>::max())
            throw bad();
    }
    return static_cast<std::int32_t>(value);
}

FontHeader ReadFontHeader(const std::vector<std::string>& lines)
{
    std::size_t heightLine = 0;
    while (heightLine < lines.size() && lines[heightLine].find(HeightKey) == std::string::npos)
        ++heightLine;
    if (heightLine == lines.size())
        throw FontRefused();

    // The number is taken by position: whatever stands in the first bytes of the line counts as the key.
    const std::string& line = lines[heightLine];
    const std::string_view text = std::string_view(line).substr(HeightKey.size());
    FontHeader header;
    // Zero and negative heights pass; only the upper bound is refused, and FindGlyph gives no rows
    // for them.
    header.Height = ParseHeight(text);
    if (header.Height > MaxBannerLines)
        throw FontRefused();

    // The case line must match exactly: trailing blanks or a CR leave CaseRule::None.
    const std::string caseLine = heightLine + 1 < lines.size() ? lines[heightLine + 1] : std::string();
    if (caseLine == "font=small")
        header.CaseRule = CaseRule::Small;
    else if (caseLine == "font=big")
        header.CaseRule = CaseRule::Big;
    return header;
}

std::vector<std::string> FindGlyph(const std::vector<std::string>& lines, unsigned char c, std::int32_t h)
{
    std::vector<std::string> rows;
    if (h <= 0)
        return rows;
    // Rows the font ends before stay empty strings.
    rows.resize(static_cast<std::size_t>(h));
    const std::string marker = GlyphMarker(c);
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at].find(marker) == std::string::npos)
            continue;
        for (std::size_t j = 0; j < rows.size() && at + 1 + j < lines.size(); ++j)
            rows[j] = lines[at + 1 + j];
        // Only the first line holding the marker counts.
        break;
    }
    return rows;
}

GlyphIndex::GlyphIndex(const std::vector<std::string>& lines)
{
    m_line.fill(None);
    // Bytes whose marker is still unknown; once all 256 are found, the remaining lines are not
    // scanned.
    std::size_t missing = m_line.size();
    for (std::size_t at = 0; at < lines.size() && missing > 0; ++at) {
        const std::string& line = lines[at];
        // The search resumes one byte after each "[~", so overlapping candidates are seen: in
        // "[~[~x]" the one at 0 fails its ']' test and the one at 2 gives 'x'.
        for (std::size_t p = line.find("[~"); p != std::string::npos && p + 3 < line.size();
             p = line.find("[~", p + 1)) {
            if (line[p + 3] != ']')
                continue;
            std::size_t& slot = m_line[static_cast<unsigned char>(line[p + 2])];
            // The earliest line wins, as in FindGlyph.
            if (slot == None) {
                slot = at;
                --missing;
            }
        }
    }
}

std::optional<std::size_t> GlyphIndex::markerLine(unsigned char c) const noexcept
{
    // None is the largest size_t, which no index into a vector of lines reaches.
    if (m_line[c] == None)
        return std::nullopt;
    return m_line[c];
}

} // namespace marquetrix
