// Any bytes as a font file: reading its header either succeeds or throws one of our errors, and composing a text
// over it gives the same rows as looking up every glyph one by one.
#include "banner/BannerComposer.h"
#include "text/LineReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace marquetrix;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitLines(bytes);

    std::int32_t height = 0;
    try {
        const FontHeader header = ReadFontHeader(lines);
        if (header.Height > MaxBannerLines)
            std::abort();
        height = header.Height;
    } catch (const Error&) {
        // Refused fonts and bad heights are reported, never drawn; the composer is still tried below.
        height = static_cast<std::int32_t>(size % 5);
    }

    // The text to draw: the last bytes of the input, so glyphs that exist are found as well as those that do not.
    const std::string text(bytes.substr(size > 48 ? size - 48 : 0));
    std::string working = text;
    for (const CaseRule rule : {CaseRule::Small, CaseRule::Big, CaseRule::None}) {
        working = text;
        ApplyCaseRule(working, rule);
        if (working.size() != text.size())
            std::abort();
    }

    const BannerLines rows = ComposeBanner(working, lines, height);
    BannerLines expected;
    for (const char c : working) {
        const std::vector<std::string> glyph = FindGlyph(lines, static_cast<unsigned char>(c), height);
        for (std::size_t j = 0; j < glyph.size(); ++j)
            expected[j] += glyph[j];
    }
    if (rows != expected)
        std::abort();
    const std::string output = BannerText(rows, height);
    if (height <= 0 ? !output.empty() : output.size() < 2 * static_cast<std::size_t>(height))
        std::abort();
    return 0;
}
