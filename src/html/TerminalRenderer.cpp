#include "html/TerminalRenderer.h"

#include <string>

namespace marquetrix {

namespace {

void appendColor(std::string& line, const char* lead, std::uint32_t rgb)
{
    line += lead;
    line += std::to_string((rgb >> 16) & 0xFF);
    line += ';';
    line += std::to_string((rgb >> 8) & 0xFF);
    line += ';';
    line += std::to_string(rgb & 0xFF);
    line += 'm';
}

} // namespace

void RenderTerminalText(const PixelSource& source, const HtmlPageSettings& settings, TerminalFormat format,
                        const WriteLineFn& writeLine, const ReportProgressFn& reportProgress)
{
    const std::int32_t height = source.Height();
    const std::int32_t width = source.Width() > 0 ? source.Width() : 0;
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
                appendColor(line, "\x1b[48;2;", back);
                run = pixels[0] & 0xFCFCFCu;
                appendColor(line, "\x1b[38;2;", run);
            }
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t code = pixels[x] & 0xFCFCFCu;
                if (ansi && code != run) {
                    run = code;
                    appendColor(line, "\x1b[38;2;", run);
                }
                line += chars.Next();
            }
            if (ansi)
                line += "\x1b[0m";
        }
        writeLine(line);
        reportProgress(static_cast<int>((static_cast<std::int64_t>(y) + 1) * 100 / height));
    }
}

} // namespace marquetrix
