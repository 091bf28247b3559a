#include "html/HtmlRenderer.h"

#include "core/Utf8.h"
#include "text/EastAsianWidth.h"

#include <array>
#include <map>
#include <numeric>

namespace marquetrix {

namespace {

constexpr std::array<std::array<char, 2>, 256> HexTable = [] {
    std::array<std::array<char, 2>, 256> table{};
    const char digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < 256; ++i)
        table[i] = {digits[i >> 4], digits[i & 15]};
    return table;
}();

// Writes the six digits of a colour held as 0x..RRGGBB, two at a time.
inline char* putCode(char* out, std::uint32_t rgb) noexcept
{
    std::memcpy(out, HexTable[(rgb >> 16) & 0xFF].data(), 2);
    std::memcpy(out + 2, HexTable[(rgb >> 8) & 0xFF].data(), 2);
    std::memcpy(out + 4, HexTable[rgb & 0xFF].data(), 2);
    return out + 6;
}

inline char* putText(char* out, std::string_view text) noexcept
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

void appendEscaped(std::string& out, char c)
{
    switch (c) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    default:
        out += c;
    }
}

constexpr std::string_view FirstRun = "<font color=#";
constexpr std::string_view NextRun = "</font><font color=#";
// The whole tag of a colour change with room for the digits, stored in one go and then patched.
constexpr char NextRunTag[32] = "</font><font color=#000000>";
constexpr std::size_t NextRunTagSize = NextRun.size() + 7;
// A pixel that opens a new colour element: the tag, six digits, ">" and its characters.
constexpr std::size_t MaxPixelBytes = NextRun.size() + 7 + PixelChars::MaxPixelText;
static_assert(sizeof NextRunTag - NextRunTagSize <= PixelChars::SlotSize, "the tag's tail must fit in the slack");

} // namespace

CharMode CharModeFromPosition(int position) noexcept
{
    switch (position) {
    case 0:
        return CharMode::UserChars;
    case 1:
        return CharMode::RandomLetters;
    default:
        return CharMode::RandomDigits;
    }
}

std::string ColorCode(Rgb color)
{
    std::string code(6, '0');
    putCode(code.data(), (std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) | color.blue);
    return code;
}

namespace {

// One character of the user's text: its bytes and the columns it takes in a cell of two.
struct TextCharacter {
    std::string_view bytes;
    int columns = 1;
};

// The characters of the text; a byte that starts no character of the encoding stands alone, one column wide.
std::vector<TextCharacter> charactersOf(std::string_view text, TextCut cut)
{
    std::vector<TextCharacter> characters;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        int columns = 1;
        if (cut == TextCut::Utf8Characters) {
            char32_t code = 0;
            if (const std::size_t got = DecodeUtf8(text.substr(at), code); got > 0) {
                length = got;
                columns = ColumnsOf(code) == 2 ? 2 : 1;
            }
        } else if (lead >= 0x81 && lead <= 0xFE && at + 1 < text.size()) {
            const auto second = static_cast<unsigned char>(text[at + 1]);
            // GB18030 four-byte characters have a digit as their second and fourth byte.
            const bool four = second >= 0x30 && second <= 0x39 && at + 3 < text.size();
            length = four ? 4 : 2;
            columns = 2;
        }
        characters.push_back({text.substr(at, length), columns});
        at += length;
    }
    return characters;
}

} // namespace

PixelChars::PixelChars(CharMode mode, std::string_view userText, bool htmlEntities, TextCut cut, RandomSource* random)
    : m_mode(mode), m_random(random != nullptr ? random : &m_ownRandom)
{
    if (mode != CharMode::UserChars)
        return;
    const std::string text = userText.empty() ? std::string("YY") : std::string(userText);
    const auto addSlot = [&](std::string_view bytes) {
        std::string cell;
        for (const char c : bytes) {
            if (htmlEntities)
                appendEscaped(cell, c);
            else
                cell += c;
        }
        Slot& slot = m_slots.emplace_back();
        std::memset(slot.bytes, 0, SlotSize);
        std::memcpy(slot.bytes, cell.data(), cell.size());
        slot.size = cell.size();
    };
    if (cut == TextCut::Bytes) {
        // Pixel k gets the bytes at 2k mod n and 2k + 1 mod n, so the pairs repeat after n / gcd(n, 2) pixels.
        const std::size_t n = text.size();
        const std::size_t period = n / std::gcd(n, std::size_t{2});
        for (std::size_t k = 0; k < period; ++k)
            addSlot(std::string{text[(2 * k) % n], text[(2 * k + 1) % n]});
        return;
    }
    // The text is walked round and round, a cell at a time, until a cell starts again at a character where one
    // started before: from there on the cells repeat.
    const std::vector<TextCharacter> characters = charactersOf(text, cut);
    std::map<std::size_t, std::size_t> cellStartingAt;
    std::size_t next = 0;
    while (cellStartingAt.find(next) == cellStartingAt.end()) {
        cellStartingAt[next] = m_slots.size();
        std::string cell;
        int columns = 0;
        while (columns < 2) {
            const TextCharacter& c = characters[next];
            if (columns + c.columns > 2) {
                cell += ' ';
                break;
            }
            cell += c.bytes;
            columns += c.columns;
            next = (next + 1) % characters.size();
        }
        addSlot(cell);
    }
    m_loopStart = cellStartingAt[next];
}

std::string_view PixelChars::Next()
{
    char buffer[SlotSize];
    char* out = buffer;
    WithCursor([&](auto append) { out = append(out); });
    m_last.assign(buffer, static_cast<std::size_t>(out - buffer));
    return m_last;
}

void RenderHtmlPage(const PixelSource& source, const HtmlPageSettings& settings, const WriteLineFn& writeLine,
                    const ReportProgressFn& reportProgress, const LineSpaceFn& lineSpace, const WritePartFn& writePart)
{
    writeLine("<html><head>");
    writeLine("<meta name=\"Generator\" content=\"Microsoft FrontPage 4.0\" >");
    writeLine("<title>" + settings.Title + "</title>");
    writeLine("<style type=\"text/css\">");
    writeLine("BODY {FONT-SIZE:" + settings.FontSize + "pt;}");
    writeLine("</style></head>");
    writeLine("<body bgcolor=\"#" + ColorCode(settings.BackColor) + "\"><center><pre><font face=\"Arial\">");

    const std::int32_t height = source.Height();
    const std::int32_t width = source.Width() > 0 ? source.Width() : 0;
    if (height > 0) {
        PixelChars chars(settings.CharMode, settings.UserText, true, settings.Cut, settings.Random);
        // One row's text at a time, in the writer's buffer or one made once here; the slack lets a pixel's characters
        // and the colour tag be copied as whole blocks.
        // A writer that takes parts gets a wide row piece by piece, each built in memory of its own.
        const bool inPieces = writePart && width > RowPiecePixels;
        const std::int32_t pieceWidth = inPieces ? RowPiecePixels : width;
        const std::size_t rowCapacity = static_cast<std::size_t>(pieceWidth) * MaxPixelBytes + PixelChars::SlotSize;
        std::vector<char> ownRow;
        std::uint32_t previous = 0;
        bool first = true;
        for (std::int32_t y = 0; y < height; ++y) {
            char* start = lineSpace && !inPieces ? lineSpace(rowCapacity) : nullptr;
            if (start == nullptr) {
                ownRow.resize(rowCapacity);
                start = ownRow.data();
            }
            char* out = start;
            if (width > 0) {
                const std::uint32_t* pixels = source.Row(y);
                chars.WithCursor([&](auto append) {
                    std::int32_t x = 0;
                    std::uint32_t last = previous;
                    char* at = out;
                    if (first) {
                        last = pixels[0] & 0xFCFCFCu;
                        at = putCode(putText(at, FirstRun), last);
                        *at++ = '>';
                        at = append(at);
                        first = false;
                        x = 1;
                    }
                    std::int32_t pieceEnd = pieceWidth;
                    for (;;) {
                        for (; x < pieceEnd; ++x) {
                            // All three channels through ReduceChannel at once; equal codes mean equal colour codes.
                            const std::uint32_t code = pixels[x] & 0xFCFCFCu;
                            if (code != last) {
                                last = code;
                                std::memcpy(at, NextRunTag, sizeof NextRunTag);
                                putCode(at + NextRun.size(), code);
                                at += NextRunTagSize;
                            }
                            at = append(at);
                        }
                        if (pieceEnd == width)
                            break;
                        writePart(std::string_view(start, static_cast<std::size_t>(at - start)));
                        at = start;
                        pieceEnd = width - pieceEnd > pieceWidth ? pieceEnd + pieceWidth : width;
                    }
                    previous = last;
                    out = at;
                });
            }
            writeLine(std::string_view(start, static_cast<std::size_t>(out - start)));
            reportProgress(static_cast<int>((static_cast<std::int64_t>(y) + 1) * 100 / height));
        }
    }

    writeLine("</font>");
    writeLine("</font></pre></center>");
    writeLine("</body>");
    writeLine("</html>");
}

} // namespace marquetrix
