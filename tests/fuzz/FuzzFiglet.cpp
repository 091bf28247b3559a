// Any bytes as a FIGlet or TOIlet font, plain or zipped: reading it either succeeds or throws one of our errors, and
// drawing a text with it, at any width, spacing and alignment, ends and prints only whole rows of at most the width.
#include "banner/FigletLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace marquetrix;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FigletFont font;
    try {
        font = ReadFigletFont(bytes);
    } catch (const Error&) {
        return 0;
    }
    if (font.Height < 1)
        std::abort();

    // The text: the last bytes of the input, so characters with and without glyphs both come up.
    const std::string text(bytes.substr(size > 64 ? size - 64 : 0));
    const int widths[] = {0, 1, 2, 7, 80};
    const FigletSpacing spacings[] = {FigletSpacing::FontDefault, FigletSpacing::FullWidth, FigletSpacing::Fitting};
    const FigletAlignment alignments[] = {FigletAlignment::FontDefault, FigletAlignment::Center,
                                          FigletAlignment::Right};
    const std::size_t pick = size;
    const FigletSettings settings{widths[pick % 5], spacings[(pick / 5) % 3], alignments[(pick / 15) % 3]};
    const std::string drawn = DrawFiglet(font, text, settings);
    if (!drawn.empty() && drawn.back() != '\n')
        std::abort();
    // Every row of a byte font fits the width (a width below 2 cuts nothing); its bytes beyond ASCII are written as
    // UTF-8, so a row's characters are its bytes that are no continuation bytes.
    if (font.Encoding == FigletEncoding::Bytes && settings.Width >= 2) {
        std::size_t start = 0;
        while (start < drawn.size()) {
            const std::size_t end = drawn.find('\n', start);
            std::size_t characters = 0;
            for (std::size_t at = start; at < end; ++at)
                characters += (static_cast<unsigned char>(drawn[at]) & 0xC0) != 0x80 ? 1 : 0;
            if (characters > static_cast<std::size_t>(settings.Width - 1))
                std::abort();
            start = end + 1;
        }
    }
    return 0;
}
