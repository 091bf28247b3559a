/*
 * Turns a picture into terminal lines, one per row, with one character per cell taken from
 * PixelChars. In Ansi mode the line carries foreground escapes only where the reduced colour
 * changes. Rows are read one at a time, each line goes out through writeLine, and progress is
 * reported after every row.
 */
#include "html/TerminalRenderer.h"

#include "core/AnsiColour.h"

#include <string>

namespace marquetrix {

namespace {

// Splits 0xRRGGBB into its three bytes. Base 30 gives the foreground escape and 40 the background
// one, as the calls below use it.
void appendColor(std::string& line, int base, std::uint32_t rgb)
{
    AppendRgbEscape(line, base, static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                    static_cast<std::uint8_t>(rgb));
}

} // namespace

void RenderTerminalText(const PixelSource& source, const HtmlPageSettings& settings, TerminalFormat format,
                        const WriteLineFn& writeLine, const ReportProgressFn& reportProgress)
{
    const std::int32_t height = source.Height();
    const std::int32_t width = source.Width() > 0 ? source.Width() : 0;
    // An empty picture writes nothing and reports no progress.
    if (height <= 0)
        return;
    const bool ansi = format == TerminalFormat::Ansi;
    const std::uint32_t back = std::uint32_t{settings.BackColor.red} << 16 |
                               std::uint32_t{settings.BackColor.green} << 8 | settings.BackColor.blue;
    // A terminal reads UTF-8: a cell holds whole characters, so that no line ends inside one.
    PixelChars chars(settings.CharMode, settings.UserText, false, TextCut::Utf8Characters, settings.Random);
    std::string line;
    std::uint32_t run = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        line.clear();
        if (width > 0) {
            const std::uint32_t* pixels = source.Row(y);
            if (ansi) {
                // A reset ended the line before, so the line names its first colour even when the run goes on.
                appendColor(line, 40, back);
                // Seeding the run with the first pixel means the loop adds an escape only on a
                // change.
                run = pixels[0] & 0xFCFCFCu;
                appendColor(line, 30, run);
            }
            for (std::int32_t x = 0; x < width; ++x) {
                // Clearing the two low bits of each channel lets near colours share a run:
                // 0x20345B and 0x203458 both give 0x203458.
                const std::uint32_t code = pixels[x] & 0xFCFCFCu;
                if (ansi && code != run) {
                    run = code;
                    appendColor(line, 30, run);
                }
                line += chars.Next();
            }
            if (ansi)
                line += AnsiReset;
        }
        writeLine(line);
        // The percentage of rows done is computed in 64 bits, so y * 100 cannot overflow; the last
        // row gives 100.
        reportProgress(static_cast<int>((static_cast<std::int64_t>(y) + 1) * 100 / height));
    }
}

} // namespace marquetrix
