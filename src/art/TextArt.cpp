// A stand-in for the text-art core until its implementation is merged: characters by brightness only.
#include "art/TextArt.h"

#include "core/Error.h"
#include "core/RegularFile.h"
#include "html/ImageFile.h"

#include <algorithm>
#include <cmath>

namespace marquetrix {

namespace {

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::int32_t ArtRows(std::int32_t columns, std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return 1;
    const auto rows = static_cast<std::int32_t>(std::lround(double(columns) * height / width / 2.0));
    return std::max(1, rows);
}

ArtPicture MakeArtFromFile(const std::string& path, const ArtSettings& settings)
{
    const std::unique_ptr<PixelSource> source = OpenImageSource(DisplayPath(path));
    return MakeArt(*source, settings);
}

ArtPicture MakeArt(const PixelSource& picture, const ArtSettings& settings)
{
    ArtPicture art;
    art.Columns = settings.Columns;
    art.Rows = ArtRows(settings.Columns, picture.Width(), picture.Height());
    art.Coloured = settings.Colors != ArtColors::None;
    art.Cells.resize(static_cast<std::size_t>(art.Columns) * art.Rows);
    static const std::u32string ascii = U" .:-=+*#%@";
    static const std::u32string blocks = U" ░▒▓█";
    const std::u32string& ramp = settings.Symbols == ArtSymbols::Blocks ? blocks : ascii;
    for (std::int32_t y = 0; y < art.Rows; ++y) {
        const std::int32_t py = std::min(picture.Height() - 1, (2 * y + 1) * picture.Height() / (2 * art.Rows));
        const std::uint32_t* row = picture.Row(py);
        for (std::int32_t x = 0; x < art.Columns; ++x) {
            const std::int32_t px = std::min(picture.Width() - 1, (2 * x + 1) * picture.Width() / (2 * art.Columns));
            const std::uint32_t argb = row[px];
            const Rgb c{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                        static_cast<std::uint8_t>(argb)};
            double light = (0.299 * c.red + 0.587 * c.green + 0.114 * c.blue) / 255.0;
            if (settings.Invert && !art.Coloured)
                light = 1.0 - light;
            ArtCell& cell = art.Cells[static_cast<std::size_t>(y) * art.Columns + x];
            if (settings.Symbols == ArtSymbols::Braille) {
                cell.Symbol = light < 0.1 ? U' ' : static_cast<char32_t>(0x2800 + std::lround(light * 255));
            } else {
                const auto i = static_cast<std::size_t>(std::lround(light * double(ramp.size() - 1)));
                cell.Symbol = ramp[i];
            }
            cell.Foreground = art.Coloured ? c : Rgb{255, 255, 255};
        }
    }
    return art;
}

std::string ArtText(const ArtPicture& art)
{
    std::string out;
    for (std::int32_t y = 0; y < art.Rows; ++y) {
        for (std::int32_t x = 0; x < art.Columns; ++x)
            appendUtf8(out, art.At(x, y).Symbol);
        out += '\n';
    }
    return out;
}

std::string ArtAnsi(const ArtPicture& art, ArtColors colors)
{
    if (colors == ArtColors::None)
        return ArtText(art);
    std::string out;
    for (std::int32_t y = 0; y < art.Rows; ++y) {
        for (std::int32_t x = 0; x < art.Columns; ++x) {
            const Rgb f = art.At(x, y).Foreground;
            out += "\x1b[38;2;" + std::to_string(f.red) + ';' + std::to_string(f.green) + ';' + std::to_string(f.blue) +
                   'm';
            appendUtf8(out, art.At(x, y).Symbol);
        }
        out += "\x1b[0m\n";
    }
    return out;
}

std::string ArtHtml(const ArtPicture& art, const std::string& title)
{
    std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
                      "</title></head><body style=\"background:#000\"><pre style=\"font-family:monospace\">";
    for (std::int32_t y = 0; y < art.Rows; ++y) {
        for (std::int32_t x = 0; x < art.Columns; ++x) {
            const Rgb f = art.At(x, y).Foreground;
            out += "<span style=\"color:#" + ColorCode(f) + "\">";
            appendUtf8(out, art.At(x, y).Symbol);
            out += "</span>";
        }
        out += '\n';
    }
    return out + "</pre></body></html>\n";
}

} // namespace marquetrix
