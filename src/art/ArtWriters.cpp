/*
 * Writes an ArtPicture as plain text, as text with ANSI SGR colour sequences, or as an HTML page.
 * ArtAnsi emits a sequence only where a cell's colours differ from those set last on its row, and
 * resets at each row's end. For 16 or 256 colours it names each colour through PaletteNumbers, a
 * small cache in front of PaletteIndex. HTML can be written whole by ArtHtml, or in pieces:
 * ArtHtmlStart, which takes its page colours from the first band, then ArtHtmlRows for each band,
 * then ArtHtmlEnd.
 */
#include "art/TextArt.h"
#include "core/AnsiColour.h"
#include "core/Utf8.h"

#include "art/ArtPalette.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace marquetrix {

namespace {

// The palette numbers of the colours met last: art in a palette's colours uses few of them, and each would
// otherwise be looked for among all of the palette's.
class PaletteNumbers {
public:
    explicit PaletteNumbers(const ArtPalette& palette) : m_palette(palette) { m_known.fill(Entry{}); }

    int operator()(Rgb c)
    {
        // A 24-bit key from the colour; multiplicative hashing keeps the top 8 bits of the 32-bit
        // product as a slot from 0 to 255. Two colours sharing a slot replace each other, which
        // costs a new PaletteIndex search but never gives a wrong number.
        const std::uint32_t key = std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
        Entry& entry = m_known[(key * 2654435761U) >> 24];
        if (entry.key != key) {
            entry.key = key;
            entry.number = PaletteIndex(m_palette, c);
        }
        return entry.number;
    }

private:
    struct Entry {
        // Above any colour's key while empty.
        std::uint32_t key = 0xFFFFFFFFU;
        int number = 0;
    };
    const ArtPalette& m_palette;
    std::array<Entry, 256> m_known;
};

// The SGR parameters that set a foreground (base 30) or background (base 40) colour.
std::string colourParameters(Rgb c, ArtColors colors, int base, PaletteNumbers& numbers)
{
    std::string out;
    if (colors == ArtColors::Full)
        AppendRgbParameters(out, base, c.red, c.green, c.blue);
    else if (colors == ArtColors::TwoFiftySix)
        AppendIndexedParameters(out, base, numbers(c));
    else
        AppendBasicParameter(out, base, numbers(c));
    return out;
}

// "#rrggbb" is seven characters plus the terminator, exactly the buffer's eight.
std::string hexColour(Rgb c)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.red, c.green, c.blue);
    return buffer;
}

// Escapes only &, < and >, the characters that matter in element text; every other symbol is
// written as UTF-8.
void appendHtmlEscaped(std::string& out, char32_t c)
{
    if (c == U'&')
        out += "&amp;";
    else if (c == U'<')
        out += "&lt;";
    else if (c == U'>')
        out += "&gt;";
    else
        AppendUtf8(out, c);
}

} // namespace

std::string ArtText(const ArtPicture& art)
{
    std::string out;
    // Columns + 1 bytes a row (the newline) is a lower bound: symbols outside ASCII take several
    // UTF-8 bytes.
    out.reserve(static_cast<std::size_t>(art.Columns + 1) * static_cast<std::size_t>(art.Rows));
    for (std::int32_t y = 0; y < art.Rows; ++y) {
        for (std::int32_t x = 0; x < art.Columns; ++x)
            AppendUtf8(out, art.At(x, y).Symbol);
        out += '\n';
    }
    return out;
}

std::string ArtAnsi(const ArtPicture& art, ArtColors colors)
{
    if (!art.Coloured || colors == ArtColors::None)
        return ArtText(art);
    PaletteNumbers numbers(colors == ArtColors::Sixteen ? Palette16() : Palette256());
    std::string out;
    for (std::int32_t y = 0; y < art.Rows; ++y) {
        // `started` is false until the row's first sequence. Until then, `fore` and `back` are
        // never compared, because each test checks `!started` first.
        bool started = false;
        Rgb fore;
        Rgb back;
        for (std::int32_t x = 0; x < art.Columns; ++x) {
            const ArtCell& cell = art.At(x, y);
            // A blank shows no foreground, so it never starts a run of its own for one; art for the foreground only
            // leaves the background to the terminal.
            const bool foreChanges = cell.Symbol != U' ' && (!started || !(cell.Foreground == fore));
            const bool backChanges = !art.ForegroundOnly && (!started || !(cell.Background == back));
            if (art.ForegroundOnly) {
                if (foreChanges) {
                    out += "\x1b[" + colourParameters(cell.Foreground, colors, 30, numbers) + 'm';
                    fore = cell.Foreground;
                    started = true;
                }
                AppendUtf8(out, cell.Symbol);
                continue;
            }
            if (foreChanges || backChanges) {
                out += "\x1b[";
                // The row's first sequence sets the foreground even on a blank, so `fore` holds a
                // real colour before later cells are compared with it.
                if (!started && cell.Symbol == U' ') {
                    out += colourParameters(cell.Foreground, colors, 30, numbers);
                    fore = cell.Foreground;
                    out += ';';
                } else if (foreChanges) {
                    out += colourParameters(cell.Foreground, colors, 30, numbers);
                    fore = cell.Foreground;
                    if (backChanges)
                        out += ';';
                }
                if (backChanges) {
                    out += colourParameters(cell.Background, colors, 40, numbers);
                    back = cell.Background;
                }
                out += 'm';
                started = true;
            }
            AppendUtf8(out, cell.Symbol);
        }
        // Each row ends with a reset and begins unstarted, so every line sets its own colours and
        // none carry over a line break.
        out += AnsiReset;
        out += '\n';
    }
    return out;
}

std::string ArtHtmlStart(const ArtPicture& firstBand, const std::string& title)
{
    // The art's own ground: black under light text, white under dark ink, under colours the ground they were chosen
    // for.
    Rgb page;
    Rgb ink{ArtLightInk, ArtLightInk, ArtLightInk};
    // Without colour, the first cell's own pair becomes the page's background and text colour.
    // With colour, the page takes the art's Ground and the text keeps the light ink.
    if (!firstBand.Coloured && !firstBand.Cells.empty()) {
        page = firstBand.Cells.front().Background;
        ink = firstBand.Cells.front().Foreground;
    } else if (firstBand.Coloured) {
        page = firstBand.Ground;
    }
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    // The title is escaped byte by byte; all other bytes are copied unchanged, so a UTF-8 title
    // passes through intact.
    for (const char c : title) {
        if (c == '&' || c == '<' || c == '>')
            appendHtmlEscaped(out, static_cast<char32_t>(c));
        else
            out += c;
    }
    out += "</title>\n<style>\nbody { background: " + hexColour(page) + "; color: " + hexColour(ink) +
           "; margin: 1em; }\npre { font-family: \"" + ArtDefaultFamily +
           "\", monospace; line-height: 1.2; "
           "margin: 0; }\n</style>\n</head>\n<body>\n<pre>";
    return out;
}

std::string ArtHtmlRows(const ArtPicture& art)
{
    std::string out;
    for (std::int32_t y = 0; y < art.Rows; ++y) {
        std::int32_t x = 0;
        while (x < art.Columns) {
            const ArtCell& first = art.At(x, y);
            std::int32_t end = x + 1;
            if (art.Coloured) {
                // A run continues while the background stays the same and the foreground does too,
                // except under a blank, whose ink is never seen. Example: red "A", blank with blue
                // ink, red "B", all on black, make one red span.
                while (end < art.Columns && art.At(end, y).Background == first.Background &&
                       (art.At(end, y).Foreground == first.Foreground || art.At(end, y).Symbol == U' '))
                    ++end;
                out += "<span style=\"color:" + hexColour(first.Foreground) +
                       ";background:" + hexColour(first.Background) + "\">";
            } else {
                // Uncoloured art writes the whole row in a single run with no span.
                end = art.Columns;
            }
            for (std::int32_t i = x; i < end; ++i)
                appendHtmlEscaped(out, art.At(i, y).Symbol);
            if (art.Coloured)
                out += "</span>";
            x = end;
        }
        out += '\n';
    }
    return out;
}

std::string ArtHtmlEnd()
{
    return "</pre>\n</body>\n</html>\n";
}

std::string ArtHtml(const ArtPicture& art, const std::string& title)
{
    // The whole picture written as one band.
    return ArtHtmlStart(art, title) + ArtHtmlRows(art) + ArtHtmlEnd();
}

} // namespace marquetrix
