// The systemfont module, marquetrix-tool-systemfont.so: banners drawn with installed fonts, with FreeType and
// fontconfig, loaded only when --system-font or fonts --system asks for them.
#include "tool/ToolCommand.h"

#include "banner/BannerComposer.h"
#include "banner/SystemFontBanner.h"
#include "fonts/FontFinder.h"
#include "text/CodePage.h"

#include <QString>

#include <charconv>
#include <string>

using namespace marquetrix;

namespace {

// Option conflicts are refused before anything is drawn; then a SystemFontRequest is built from
// the options, the text is drawn, and each row is written.
void drawSystemFontBanner(const CommandLine& line)
{
    if (line.isSet("font") || line.isSet("font-file"))
        throw UsageError("--system-font excludes --font and --font-file");
    if (line.isSet("fill") && line.isSet("fill-self"))
        throw UsageError("--fill and --fill-self exclude each other");

    SystemFontRequest request;
    request.Family = line.value("system-font");
    if (line.isSet("size")) {
        const std::string size = line.value("size");
        // from_chars must use up the whole string: for "12px" it stops at 'p', so end differs from
        // the string's end and the size is refused, while an empty or out-of-range value sets
        // error.
        const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), request.PixelSize);
        if (error != std::errc() || end != size.data() + size.size())
            throw UsageError("--size needs a number of pixels, not '" + size + "'");
    }
    if (line.isSet("fill"))
        request.Fill = line.value("fill");
    request.FillSelf = line.isSet("fill-self");
    request.Square = line.isSet("square");

    const std::string text = BannerText(line);
    if (text.empty())
        throw Error(EmptyTextNotice);
    const SystemFontBanner banner = DrawSystemFontBanner(text, request);
    // Missing characters only give a notice on stderr; the rows are still printed.
    if (!banner.Missing.empty())
        line.notice(MissingCharactersNotice(request.Family, banner.Missing).Text());
    // Raw output is what the shipped fonts give: code-page bytes, every row ended by CR LF.
    const bool raw = line.isSet("raw");
    for (const std::string& row : banner.Rows)
        WriteOut(raw ? EncodeText(QString::fromStdString(row)) + "\r\n" : row + "\n");
}

void listSystemFonts(const CommandLine&)
{
    for (const std::string& family : SystemFontFamilies())
        WriteOut(family + "\n");
}

} // namespace

// extern "C" keeps these names unmangled, so dlsym finds them by exactly these strings.
extern "C" void marquetrix_tool_system_font_banner(const CommandLine& line)
{
    drawSystemFontBanner(line);
}

extern "C" void marquetrix_tool_system_fonts(const CommandLine& line)
{
    listSystemFonts(line);
}
