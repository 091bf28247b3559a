/*
 * Reads FIGlet (.flf) and TOIlet (.tlf) fonts into a FigletFont. ReadFigletFont unpacks a zip
 * archive's first entry when the bytes start like one, splits the text into lines and parses the
 * hardblank and numeric fields of the header. It then reads the 102 required glyphs in order,
 * followed by any code-tagged glyphs. A .tlf line becomes code points through DecodeFigletUtf8, a
 * .flf line one cell per byte, and AppendFigletCells turns cells back into the font's bytes.
 * LoadFigletFont adds the file read and names the path in each error; FigletFontEndNotice words a
 * file that stops before its required glyphs.
 */
#include "banner/FigletFont.h"

#include "core/Utf8.h"

#include "core/RegularFile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <limits>

namespace marquetrix {

namespace {

/// Taller fonts are refused: no real font comes near, and every line of text prints this many rows.
constexpr std::int32_t MaxFigletHeight = 1024;

/// The characters every font gives in this order before its code-tagged ones.
constexpr std::array<std::int64_t, 7> GermanCodes = {196, 214, 220, 228, 246, 252, 223};

bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// Splits the file into lines at LF; the LF is not kept. A NUL ends a line's text, as it ends a C string.
std::vector<std::string_view> splitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The loop stops when start reaches the end, so a final LF adds no empty line: "a\nb\n" gives
    // "a" and "b". A CR before the LF stays in the line.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool complete = end != std::string_view::npos;
        if (!complete)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos)
            line = line.substr(0, nul);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

/// Reads a decimal integer as the header's fields are written: blanks first, an optional sign, digits. Values
/// beyond 32 bits are clamped. Gives nothing when no digit follows.
std::optional<std::int32_t> readField(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    std::size_t p = pos;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    if (p >= text.size() || text[p] < '0' || text[p] > '9')
        return std::nullopt;
    std::int64_t value = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
        value = std::min<std::int64_t>(value * 10 + (text[p] - '0'), std::int64_t{1} << 32);
    // pos moves only when a number was read, leaving it on the blank-skipped position otherwise.
    pos = p;
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

/// Reads a code tag's number: decimal, octal after "0", hexadecimal after "0x", with an optional sign; what
/// follows the number is its comment. Gives nothing when the line starts with no number.
std::optional<std::int64_t> readCodeTag(std::string_view line)
{
    std::size_t p = 0;
    while (p < line.size() && isBlank(line[p]))
        ++p;
    bool negative = false;
    if (p < line.size() && (line[p] == '+' || line[p] == '-'))
        negative = line[p++] == '-';
    int base = 10;
    // A leading "0" switches to octal: "012" is 10 and "0" alone is 0. "0x" counts as hexadecimal
    // only when a hex digit follows, so "0x" with nothing after it reads as octal 0 and the "x"
    // becomes part of the comment.
    if (p < line.size() && line[p] == '0') {
        base = 8;
        if (p + 2 < line.size() && (line[p + 1] == 'x' || line[p + 1] == 'X') &&
            std::isxdigit(static_cast<unsigned char>(line[p + 2]))) {
            base = 16;
            p += 2;
        }
    }
    auto digit = [base](char c) -> int {
        int d = 99;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        // A digit not valid in the base ends the number, as 8 does in octal.
        return d < base ? d : -1;
    };
    if (p >= line.size() || digit(line[p]) < 0)
        return std::nullopt;
    // Capping below max/16 - 16 keeps value * 16 + 15 inside int64 on the next step, so huge tags
    // saturate instead of overflowing.
    constexpr std::int64_t Limit = std::numeric_limits<std::int64_t>::max() / 16 - 16;
    std::int64_t value = 0;
    for (; p < line.size() && digit(line[p]) >= 0; ++p)
        value = std::min(value * base + digit(line[p]), Limit);
    return negative ? -value : value;
}

FigletRow toCells(std::string_view text, FigletEncoding encoding)
{
    FigletRow row;
    // Each cell takes at least one byte, so the byte count bounds the row length.
    row.reserve(text.size());
    if (encoding == FigletEncoding::Bytes) {
        for (const char c : text)
            row.push_back(static_cast<unsigned char>(c));
    } else {
        for (std::size_t pos = 0; pos < text.size();)
            row.push_back(DecodeFigletUtf8(text, pos));
    }
    return row;
}

/// A glyph row as drawn: the file's line without its trailing blanks and without the run of end marks before them.
FigletRow glyphRow(std::string_view line, FigletEncoding encoding)
{
    FigletRow row = toCells(line, encoding);
    std::size_t end = row.size();
    // Only ASCII blanks are stripped; a decoded cell at 0x80 or above is never a blank.
    while (end > 0 && row[end - 1] < 0x80 && isBlank(static_cast<char>(row[end - 1])))
        --end;
    if (end > 0) {
        // Whatever cell ends the row after the blanks is taken as the end mark, and its whole run
        // goes: "ab@@ " gives "ab", "x##" gives "x".
        const FigletCell mark = row[end - 1];
        while (end > 0 && row[end - 1] == mark)
            --end;
    }
    row.resize(end);
    return row;
}

Message unpacksTooLarge(std::size_t maxSize)
{
    return Message("The zip archive unpacks to more than a font can hold (%1 MiB).", maxSize >> 20);
}

std::uint32_t le16(std::string_view b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

std::uint32_t le32(std::string_view b, std::size_t at)
{
    // Little-endian: bytes 01 02 03 04 give 0x04030201.
    return le16(b, at) | le16(b, at + 2) << 16;
}

} // namespace

FigletCell DecodeFigletUtf8(std::string_view text, std::size_t& pos) noexcept
{
    char32_t code = 0;
    const std::size_t length = DecodeUtf8(text.substr(pos), code);
    if (length == 0) {
        // A byte that starts no well-formed sequence stands for itself.
        return FigletRawByte + static_cast<unsigned char>(text[pos++]);
    }
    pos += length;
    return code;
}

const FigletGlyph* FigletFont::glyph(std::int64_t code) const noexcept
{
    const auto found = Glyphs.find(code);
    return found == Glyphs.end() ? nullptr : &found->second;
}

int FigletFont::defaultLayout() const noexcept
{
    using namespace FigletLayoutBits;
    if (FullLayout)
        return *FullLayout & (Rules | Kerning | Smushing);
    if (OldLayout == 0)
        return Kerning;
    if (OldLayout < 0)
        return 0;
    return (OldLayout & 31) | Smushing;
}

bool IsFigletSignature(std::string_view bytes) noexcept
{
    return bytes.substr(0, 5) == "flf2a" || bytes.substr(0, 5) == "tlf2a";
}

bool IsZipArchive(std::string_view bytes) noexcept
{
    return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4);
}

std::string UnpackFirstZipEntry(std::string_view archive, std::size_t maxSize)
{
    constexpr std::size_t LocalHeaderSize = 30;
    if (!IsZipArchive(archive) || archive.size() < LocalHeaderSize)
        throw FigletFontError(Message("The zip archive is damaged: its first entry's header is incomplete."));
    // Offsets into the local file header: flags at 6 (bit 0 encrypted, bit 3 sizes in a trailing
    // descriptor), method at 8, compressed size at 18, name and extra field lengths at 26 and 28.
    const std::uint32_t flags = le16(archive, 6);
    const std::uint32_t method = le16(archive, 8);
    std::uint64_t packedSize = le32(archive, 18);
    const std::size_t nameLength = le16(archive, 26);
    const std::size_t extraLength = le16(archive, 28);
    const std::size_t dataStart = LocalHeaderSize + nameLength + extraLength;
    if (dataStart > archive.size())
        throw FigletFontError(Message("The zip archive is damaged: its first entry's header is incomplete."));
    if (flags & 1)
        throw FigletFontError(Message("The zip archive is encrypted."));
    std::string_view data = archive.substr(dataStart);
    if (method == 0) {
        // A stored entry needs its size from the header; sizes kept elsewhere are not looked for.
        if ((flags & 8) || packedSize == 0xFFFFFFFFu || packedSize > data.size())
            throw FigletFontError(Message("The zip archive is damaged: its first entry's size is unknown."));
        if (packedSize > maxSize)
            throw FigletFontError(unpacksTooLarge(maxSize));
        return std::string(data.substr(0, packedSize));
    }
    if (method != 8)
        throw FigletFontError(Message("The zip archive uses a compression method other than deflate."));

    z_stream stream{};
    // A negative window size makes zlib read raw deflate data, which zip entries hold without a
    // zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw FigletFontError(Message("The zip archive cannot be unpacked."));
    std::string out;
    std::array<char, 1 << 15> chunk{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    // The input is fed in a single call of at most uInt's maximum bytes.
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(data.size(), std::numeric_limits<uInt>::max()));
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        // Only the bytes inflate wrote into this chunk are appended.
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        // Z_MEM_ERROR is reused to mark the size limit; the check after inflateEnd tells it apart
        // from a real allocation failure by the output size.
        if (out.size() > maxSize) {
            status = Z_MEM_ERROR;
            break;
        }
        // The input is used up but inflate filled less than the chunk without reaching the
        // stream's end, so the data is cut short; without this break the loop could spin forever.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR;
            break;
        }
    }
    // Called on every path after a successful init, so zlib's state is freed before any throw.
    inflateEnd(&stream);
    if (status == Z_MEM_ERROR && out.size() > maxSize)
        throw FigletFontError(unpacksTooLarge(maxSize));
    // Every other status, including a zlib memory failure or Z_BUF_ERROR, is reported as a damaged
    // entry.
    if (status != Z_STREAM_END)
        throw FigletFontError(Message("The zip archive is damaged: its first entry does not unpack."));
    return out;
}

FigletFont ReadFigletFont(std::string_view bytes)
{
    std::string unpacked;
    if (IsZipArchive(bytes)) {
        unpacked = UnpackFirstZipEntry(bytes);
        bytes = unpacked;
    }
    // Only four bytes are compared; the fifth is not required to be 'a'.
    if (bytes.size() < 4 || (bytes.substr(0, 4) != "flf2" && bytes.substr(0, 4) != "tlf2"))
        throw FigletFontError(Message("This is not a FIGlet font: its first line does not start with flf2a or tlf2a."));

    const std::vector<std::string_view> lines = splitLines(bytes);
    // The size check above guarantees at least one line.
    const std::string_view header = lines.front();
    FigletFont font;
    font.Encoding = header[0] == 't' ? FigletEncoding::Utf8 : FigletEncoding::Bytes;

    // The fifth byte of the signature is not looked at; the hardblank follows it.
    std::size_t pos = 5;
    if (pos >= header.size())
        throw FigletFontError(Message("The FIGlet font's header line ends after its signature."));
    if (font.Encoding == FigletEncoding::Utf8)
        font.Hardblank = DecodeFigletUtf8(header, pos);
    else
        font.Hardblank = static_cast<unsigned char>(header[pos++]);

    std::array<std::optional<std::int32_t>, 8> fields;
    // Fields are read in order until one is missing; all later ones stay empty even if numbers
    // follow.
    for (auto& field : fields) {
        field = readField(header, pos);
        if (!field)
            break;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        if (!fields[i])
            throw FigletFontError(Message("The FIGlet font's header line lacks its height, baseline, maximum length, "
                                          "layout or comment count."));
    }
    // A glyph of no rows draws nothing: such a font is refused rather than drawn as an empty banner.
    if (*fields[0] <= 0)
        throw FigletFontError(
            Message("The FIGlet font's height of %1 rows is 0 or less: it draws no rows.", *fields[0]));
    font.Height = *fields[0];
    if (font.Height > MaxFigletHeight)
        throw FigletFontError(
            Message("The FIGlet font's height of %1 rows is beyond %2.", *fields[0], MaxFigletHeight));
    font.Baseline = *fields[1];
    font.MaxLength = *fields[2];
    font.OldLayout = *fields[3];
    font.CommentLines = *fields[4];
    if (fields[5])
        font.PrintDirection = *fields[5];
    font.FullLayout = fields[6];
    font.CodetagCount = fields[7];

    // Glyphs start after the header line and the comment lines; with 4 comment lines the glyph for
    // ' ' starts at index 5. A negative count is treated as 0.
    std::size_t next = 1 + static_cast<std::size_t>(std::max(font.CommentLines, 0));
    const std::size_t height = static_cast<std::size_t>(font.Height);
    // Reads the next glyph; false when the file ends before all of its rows.
    auto readGlyph = [&](FigletGlyph& glyph) {
        // Written as a subtraction so a large next cannot overflow the sum next + height.
        if (next > lines.size() || lines.size() - next < height)
            return false;
        // The glyph was moved from in the previous step, so its rows are cleared before reuse.
        glyph.Rows.clear();
        glyph.Rows.reserve(height);
        for (std::size_t row = 0; row < height; ++row)
            glyph.Rows.push_back(glyphRow(lines[next + row], font.Encoding));
        next += height;
        return true;
    };

    FigletGlyph glyph;
    std::vector<std::int64_t> required;
    // The 95 printable ASCII codes plus the seven German ones make 102 required glyphs, read in
    // this fixed order without tags.
    for (std::int64_t code = ' '; code <= '~'; ++code)
        required.push_back(code);
    required.insert(required.end(), GermanCodes.begin(), GermanCodes.end());
    for (const std::int64_t code : required) {
        if (!readGlyph(glyph)) {
            // Line is the number of lines, which is the 1-based number of the last line.
            font.CutShort = FigletFontEnd{lines.size(), code};
            return font;
        }
        font.Glyphs[code] = std::move(glyph);
    }
    while (next < lines.size()) {
        // A line that starts with no number, or a tag whose glyph the file ends before, ends the
        // reading; the glyphs before it stay.
        const std::optional<std::int64_t> code = readCodeTag(lines[next++]);
        if (!code || !readGlyph(glyph))
            break;
        // The code -1 cannot be asked for; its glyph is read past.
        if (*code != -1)
            font.Glyphs[*code] = std::move(glyph);
    }
    return font;
}

FigletFont LoadFigletFont(const std::string& path)
{
    const std::string bytes = ReadRegularFile(path, MaxFigletFontSize);
    FigletFont font;
    try {
        font = ReadFigletFont(bytes);
    } catch (FigletFontError& error) {
        // reword changes the caught object in place, and the bare throw passes that same object on
        // with the path in front.
        error.reword(Message("\"%1\": %2", path, error.message()), path);
        throw;
    }
    // Glyphs the file ends before are left out, as figlet leaves them; a file without any would draw nothing.
    if (font.Glyphs.empty())
        throw FigletFontError(
            Message("The FIGlet font \"%1\" ends before its first glyph: the file is cut short.", path), path);
    return font;
}

Message FigletFontEndNotice(const std::string& path, const FigletFontEnd& end)
{
    std::string character;
    // The missing code is written as UTF-8 whatever the font's encoding; 196 becomes the two bytes
    // of U+00C4, and the snprintf below gives "U+00C4".
    AppendFigletCells(character, FigletRow(1, static_cast<FigletCell>(end.Missing)), FigletEncoding::Utf8);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(end.Missing));
    return Message("The FIGlet font \"%1\" ends at line %2, before its glyph for '%3' (%4): the characters from there "
                   "on draw nothing.",
                   path, end.Line, character, code);
}

void AppendFigletCells(std::string& out, const FigletRow& row, FigletEncoding encoding)
{
    for (const FigletCell c : row) {
        // In a .flf font every cell is a byte; in a .tlf font ASCII code points are single bytes
        // as well.
        if (encoding == FigletEncoding::Bytes || c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c >= FigletRawByte && c <= FigletRawByte + 0xFF) {
            // A cell kept for a byte that was no UTF-8 turns back into that byte, so the output
            // matches the file.
            out.push_back(static_cast<char>(c - FigletRawByte));
        } else {
            AppendUtf8(out, c);
        }
    }
}

} // namespace marquetrix
