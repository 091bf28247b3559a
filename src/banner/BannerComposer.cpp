/*
 * Makes a text banner from a line-based font file. MakeBanner reads the font and its header,
 * applies the header's case rule to the text, and hands the text to ComposeBanner. ComposeBanner
 * joins each byte's glyph rows side by side, and BannerText ends each row with CRLF.
 * MissingCharacters lists the multi-byte characters the font draws none of. GlyphIndex gives the
 * line that a byte's glyph rows follow.
 */
#include "banner/BannerComposer.h"

#include "core/RegularFile.h"
#include "text/LineReader.h"

#include <algorithm>

namespace marquetrix {

// Shifts the letters of the other case by the distance between their first letters. For example,
// with Small, 'Q' becomes 'Q' - 'A' + 'a' = 'q'. Returns a notice only when a letter changed, and
// nullopt otherwise.
std::optional<std::string> ApplyCaseRule(std::string& text, CaseRule rule)
{
    if (rule == CaseRule::None)
        return std::nullopt;
    const char from = rule == CaseRule::Small ? 'A' : 'a';
    const char to = rule == CaseRule::Small ? 'a' : 'A';
    // from + 25 takes in all 26 letters of one case.
    const auto needsChange = [from](char c) { return c >= from && c <= from + 25; };
    if (std::none_of(text.begin(), text.end(), needsChange))
        return std::nullopt;
    for (char& c : text) {
        if (needsChange(c))
            c = static_cast<char>(c - from + to);
    }
    return std::string(rule == CaseRule::Small ? LowercaseNotice : UppercaseNotice);
}

std::string EncodeBannerText(const QString& typed)
{
    const std::string bytes = EncodeText(typed);
    std::string kept;
    kept.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            kept += bytes[at++];
            continue;
        }
        // A four-byte sequence has a digit as its second byte; a double-byte character never has.
        const bool fourBytes = at + 1 < bytes.size() && bytes[at + 1] >= '0' && bytes[at + 1] <= '9';
        // Four-byte sequences are skipped whole and two-byte ones are kept. The bound keeps a
        // cut-off sequence inside the string: a lone lead byte at the end is copied by itself.
        const std::size_t length = std::min<std::size_t>(fourBytes ? 4 : 2, bytes.size() - at);
        if (!fourBytes)
            kept.append(bytes, at, length);
        at += length;
    }
    return kept;
}

BannerLines ComposeBanner(std::string_view text, const std::vector<std::string>& lines, std::int32_t height)
{
    BannerLines rows;
    // The height is clamped to 0..MaxBannerLines because rows and size hold that many lines.
    const std::size_t h = height <= 0 ? 0 : static_cast<std::size_t>(std::min(height, MaxBannerLines));
    if (h == 0)
        return rows;

    // Every byte's glyph is found once, so a long text costs one pass over the font and one over the text.
    const GlyphIndex index(lines);
    std::array<std::size_t, 256> count{};
    for (const char c : text)
        ++count[static_cast<unsigned char>(c)];
    // size[j] is the final length of row j: the number of times each byte occurs times the length
    // of its glyph's row j.
    std::array<std::size_t, MaxBannerLines> size{};
    for (std::size_t c = 0; c < count.size(); ++c) {
        const auto marker = index.markerLine(static_cast<unsigned char>(c));
        if (count[c] == 0 || !marker)
            continue;
        // A glyph that the file cuts short adds only the rows it has.
        for (std::size_t j = 0; j < h && *marker + 1 + j < lines.size(); ++j)
            size[j] += count[c] * lines[*marker + 1 + j].size();
    }
    std::size_t total = 0;
    for (std::size_t j = 0; j < h; ++j)
        total += size[j];
    // Sizes are summed first, so a banner that is too large throws before any row is built.
    if (total > MaxBannerBytes)
        throw BannerTooLarge();
    for (std::size_t j = 0; j < h; ++j)
        rows[j].reserve(size[j]);

    for (const char c : text) {
        const auto marker = index.markerLine(static_cast<unsigned char>(c));
        if (!marker)
            continue;
        for (std::size_t j = 0; j < h && *marker + 1 + j < lines.size(); ++j)
            rows[j] += lines[*marker + 1 + j];
    }
    return rows;
}

std::string BannerText(const BannerLines& rows, std::int32_t height)
{
    std::string text;
    // Uses the same clamp as ComposeBanner, so rows is indexed only within bounds.
    const std::size_t h = height <= 0 ? 0 : static_cast<std::size_t>(std::min(height, MaxBannerLines));
    for (std::size_t j = 0; j < h; ++j) {
        text += rows[j];
        text += "\r\n";
    }
    return text;
}

Banner MakeBanner(std::string text, const std::string& fontPath)
{
    const std::string bytes = ReadRegularFile(fontPath, MaxBannerFontSize);
    const std::vector<std::string> lines = SplitLines(bytes);
    Banner banner;
    banner.Encoding = ChooseEncoding(bytes);
    // What is wrong with the font is told with the file it is wrong in.
    FontHeader header;
    try {
        header = ReadFontHeader(lines);
    } catch (const FontRefused&) {
        throw FontRefused(fontPath);
    } catch (FormatError& error) {
        error.reword(Message("\"%1\": %2", fontPath, error.message()), fontPath);
        throw;
    }
    // The case rule is applied first, so both the drawing and the missing list see the changed
    // text.
    banner.Notice = ApplyCaseRule(text, header.CaseRule);
    banner.Text = BannerText(ComposeBanner(text, lines, header.Height), header.Height);
    banner.Missing = MissingCharacters(text, lines);
    return banner;
}

std::vector<std::string> MissingCharacters(std::string_view text, const std::vector<std::string>& lines)
{
    const GlyphIndex glyphs(lines);
    std::vector<std::string> missing;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        // GB18030: a lead byte from 0x81 opens two bytes, or four when a digit follows it.
        if (lead >= 0x81 && lead <= 0xFE && at + 1 < text.size()) {
            const auto second = static_cast<unsigned char>(text[at + 1]);
            length = second >= 0x30 && second <= 0x39 && at + 3 < text.size() ? 4 : 2;
        }
        const std::string_view character = text.substr(at, length);
        at += length;
        // ASCII bytes are never reported as missing.
        if (lead < 0x80)
            continue;
        // A character counts as drawn if any of its bytes has a glyph, since ComposeBanner draws
        // byte by byte.
        const bool drawn = std::any_of(character.begin(), character.end(), [&glyphs](char c) {
            return glyphs.markerLine(static_cast<unsigned char>(c)).has_value();
        });
        // Each missing character is listed once, in order of first appearance.
        if (!drawn && std::find(missing.begin(), missing.end(), character) == missing.end())
            missing.emplace_back(character);
    }
    return missing;
}

} // namespace marquetrix
