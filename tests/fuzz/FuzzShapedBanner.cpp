// Any bytes as the text of an installed-font banner: it is shaped, ordered by direction and drawn, or refused as too
// large; nothing else is thrown, the rows are cut to their ink, and the characters left blank are named.
#include "banner/SystemFontBanner.h"
#include "fonts/FontFinder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace marquetrix;
    // DejaVu Sans has Latin, Hebrew and Arabic but no Devanagari or Thai, so both drawn and missing text is met.
    static const bool installed = [] {
        const std::vector<std::string> families = SystemFontFamilies();
        return std::find(families.begin(), families.end(), "DejaVu Sans") != families.end();
    }();
    if (!installed || size == 0)
        return 0;

    // The first byte chooses the drawing; the rest is the text, UTF-8 or not.
    SystemFontRequest request;
    request.Family = "DejaVu Sans";
    request.PixelSize = MinSystemFontSize + (data[0] & 7);
    request.FillSelf = (data[0] & 8) != 0;
    request.Square = (data[0] & 16) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    SystemFontBanner banner;
    try {
        banner = DrawSystemFontBanner(text, request);
    } catch (const Error& e) {
        if (std::string_view(e.what()).find("larger than") == std::string_view::npos)
            std::abort();
        return 0;
    }
    if (!banner.Rows.empty() && (banner.Rows.front().empty() || banner.Rows.back().empty()))
        std::abort();
    for (const std::string& row : banner.Rows) {
        if (!row.empty() && row.back() == ' ')
            std::abort();
    }
    for (const std::string& missing : banner.Missing) {
        if (missing.empty() || std::count(banner.Missing.begin(), banner.Missing.end(), missing) != 1)
            std::abort();
    }
    return 0;
}
