/*
 * Decodes the first picture of a GIF file row by row, without holding the whole picture in memory.
 * Open parses the header, the colour tables and the extensions before the first picture. It
 * records where that picture's LZW data starts and builds a colour for each palette index. Row
 * finds the frame row that lies on a screen row and asks frameRow for it. frameRow keeps one Codes
 * reading per interlace pass and moves it forward, or starts it again from the data offset, to
 * reach that row. ByteReader feeds each reading from its own buffer, so readings in different
 * passes do not disturb one another.
 */
#include "picture/GifRows.h"

#include "core/Error.h"
#include "picture/PictureLimits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace marquetrix {

namespace {

// The file read forward from an offset through a buffer of its own; each reading of the codes has one.
class ByteReader {
public:
    ByteReader(const PictureFile& file, std::uint64_t offset) : m_file(file), m_next(offset) {}

    // The next byte, or false at the end of the file.
    bool get(std::uint8_t& byte)
    {
        // The buffer is refilled only once every byte in it has been used; a refill that reads
        // nothing means the end of the file.
        if (m_at == m_size && !fill())
            return false;
        byte = m_buffer[m_at++];
        return true;
    }

    // The file offset of the next byte to be handed out: the offset after the buffer minus the
    // bytes still unread in it.
    std::uint64_t position() const noexcept { return m_next - (m_size - m_at); }

private:
    bool fill()
    {
        // A negative count is a read error and becomes IoError; zero is the end of the file and
        // makes get return false.
        const ssize_t got = m_file.ReadAt(m_buffer.data(), m_buffer.size(), m_next);
        if (got < 0)
            throw IoError(Message("Cannot read the picture: %1", SystemReason(errno)));
        m_at = 0;
        m_size = static_cast<std::size_t>(got);
        m_next += static_cast<std::uint64_t>(got);
        return got > 0;
    }

    const PictureFile& m_file;
    std::uint64_t m_next;
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(64 * 1024);
    std::size_t m_at = 0;
    std::size_t m_size = 0;
};

// Codes are at most 12 bits wide, so the table of strings holds at most 4096 entries.
constexpr int MaxCodes = 4096;

// Where the rows of each pass of an interlaced picture start, and how far apart they are.
constexpr std::int32_t PassStart[4] = {0, 4, 2, 1};
constexpr std::int32_t PassStep[4] = {8, 8, 4, 2};

// The rows of a pass, rounded up. For a height of 10 the passes get 2 rows (0, 8), 1 row (4), 2
// rows (2, 6) and 5 rows (1 to 9), which adds up to 10.
std::int32_t passRows(std::int32_t height, int pass)
{
    return height > PassStart[pass] ? (height - PassStart[pass] + PassStep[pass] - 1) / PassStep[pass] : 0;
}

// Row 12 gives pass 1 (12 % 8 is 4), and row 6 gives pass 2 (6 % 4 is 2).
int passOf(std::int32_t row)
{
    if (row % 8 == 0)
        return 0;
    if (row % 8 == 4)
        return 1;
    return row % 4 == 2 ? 2 : 3;
}

} // namespace

// One reading of the picture's LZW codes, as the GIF89a description gives them: codes of growing width packed from
// the low bits up, in sub-blocks of at most 255 bytes, a table of strings that each code adds to, and the clear and
// end codes. Throws FormatError saying what is wrong; the caller names the file.
class GifRows::Codes {
public:
    Codes(const PictureFile& file, std::uint64_t offset, int codeSize)
        : m_bytes(file, offset), m_clear(1 << codeSize), m_end(m_clear + 1), m_codeSize(codeSize)
    {
        // Every root code below the clear code stands for the one-byte string of its own value.
        // For a code size of 2, the clear code is 4, the end code is 5 and the first new entry is
        // code 6.
        for (int c = 0; c < m_clear; ++c) {
            m_suffix[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
            m_first[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        }
        reset();
    }

    // The next n palette indices.
    void read(std::uint8_t* out, std::size_t n)
    {
        // Any part of a string left on the stack is kept for the next call, because a row can end
        // in the middle of a string. decode runs only once the stack is empty.
        while (n > 0) {
            while (m_stackTop > 0 && n > 0) {
                *out++ = m_stack[static_cast<std::size_t>(--m_stackTop)];
                --n;
            }
            if (n > 0)
                decode();
        }
    }

    // Skipped indices are decoded into a scratch buffer in parts of at most 4096, because the LZW
    // table can only be kept up to date by reading every code.
    void skip(std::uint64_t n)
    {
        std::uint8_t scratch[4096];
        while (n > 0) {
            const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(n, sizeof scratch));
            read(scratch, part);
            n -= part;
        }
    }

private:
    // Table entries above the end code are not erased; the codes that follow overwrite them before
    // they can be used.
    void reset()
    {
        m_next = m_end + 1;
        m_width = m_codeSize + 1;
        m_prev = -1;
    }

    // The next byte of the codes across sub-blocks: false at the block that ends them.
    bool nextByte(std::uint8_t& byte)
    {
        // The loop passes over any sub-blocks that have no bytes left. Once the empty block has
        // been met, each later call returns false without reading the file.
        while (m_blockLeft == 0) {
            if (m_ended)
                return false;
            std::uint8_t length = 0;
            if (!m_bytes.get(length))
                throw FormatError(Message("the file ends inside the picture's data: it is cut short"));
            if (length == 0) {
                m_ended = true;
                return false;
            }
            m_blockLeft = length;
        }
        if (!m_bytes.get(byte))
            throw FormatError(Message("the file ends inside the picture's data: it is cut short"));
        --m_blockLeft;
        return true;
    }

    int nextCode()
    {
        // At most 11 bits are left over when a byte is added, so the 32-bit buffer never holds
        // more than 19 bits.
        while (m_bitCount < m_width) {
            std::uint8_t byte = 0;
            if (!nextByte(byte))
                throw FormatError(Message("the picture's data ends before its last row: it is damaged or cut short"));
            m_bits |= std::uint32_t{byte} << m_bitCount;
            m_bitCount += 8;
        }
        // Codes are taken from the low bits first. With a width of 3 and the byte 0xB4, the first
        // code is 4 (0b100) and 0b10110 stays in the buffer.
        const int code = static_cast<int>(m_bits & ((1u << m_width) - 1));
        m_bits >>= m_width;
        m_bitCount -= m_width;
        return code;
    }

    // The string of code c onto the stack, last byte first.
    void push(int c)
    {
        // The prefix chain is followed down to a root code, and each suffix is pushed on the way.
        // Popping the stack therefore gives the string in order.
        while (c > m_end) {
            m_stack[static_cast<std::size_t>(m_stackTop++)] = m_suffix[static_cast<std::size_t>(c)];
            c = m_prefix[static_cast<std::size_t>(c)];
        }
        m_stack[static_cast<std::size_t>(m_stackTop++)] = static_cast<std::uint8_t>(c);
    }

    // Reads codes up to the next one that gives pixels, and puts its string on the stack.
    void decode()
    {
        // Clear codes simply reset the table and read on. The end code, met before all the rows
        // the caller asked for, is an error.
        for (;;) {
            const int code = nextCode();
            if (code == m_clear) {
                reset();
                continue;
            }
            if (code == m_end)
                throw FormatError(Message("the picture's data ends before its last row: it is damaged or cut short"));
            // After a clear, the first code must be a root code, and it adds no table entry.
            if (m_prev < 0) {
                if (code > m_clear)
                    throw FormatError(Message("the picture's data is damaged: a code beyond the table of strings"));
                push(code);
                m_prev = code;
                return;
            }
            std::uint8_t first = 0;
            // A known code's string goes on the stack, and its first byte is the suffix of the new
            // entry.
            if (code < m_next) {
                push(code);
                first = m_first[static_cast<std::size_t>(code)];
            } else if (code == m_next && m_next < MaxCodes) {
                // The code being defined: the previous string and its own first byte.
                first = m_first[static_cast<std::size_t>(m_prev)];
                // The code not yet in the table is the previous string followed by that string's
                // first byte. That byte is pushed first, because it comes last.
                m_stack[static_cast<std::size_t>(m_stackTop++)] = first;
                push(m_prev);
            } else {
                throw FormatError(Message("the picture's data is damaged: a code beyond the table of strings"));
            }
            // Once all 4096 entries are used, no more are added and the width stays at 12 bits.
            if (m_next < MaxCodes) {
                const auto at = static_cast<std::size_t>(m_next);
                m_prefix[at] = static_cast<std::uint16_t>(m_prev);
                m_suffix[at] = first;
                m_first[at] = m_first[static_cast<std::size_t>(m_prev)];
                ++m_next;
                // The width grows when the next entry no longer fits. With a width of 3, the width
                // becomes 4 once m_next reaches 8.
                if (m_next == (1 << m_width) && m_width < 12)
                    ++m_width;
            }
            m_prev = code;
            return;
        }
    }

    ByteReader m_bytes;
    int m_clear;
    int m_end;
    int m_codeSize;
    int m_next = 0;
    int m_width = 0;
    int m_prev = -1;
    std::size_t m_blockLeft = 0;
    bool m_ended = false;
    std::uint32_t m_bits = 0;
    int m_bitCount = 0;
    std::array<std::uint16_t, MaxCodes> m_prefix{};
    std::array<std::uint8_t, MaxCodes> m_suffix{};
    std::array<std::uint8_t, MaxCodes> m_first{};
    std::array<std::uint8_t, MaxCodes + 1> m_stack{};
    int m_stackTop = 0;
};

namespace {

// Reads a 16-bit little-endian value.
std::uint16_t le16(const std::uint8_t* b)
{
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

// Reads n bytes of the header, or throws cutShort, which says where the file ends.
void headerBytes(ByteReader& in, std::uint8_t* out, std::size_t n, const Message& cutShort)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (!in.get(out[i]))
            throw FormatError(cutShort);
    }
}

// Skips a chain of sub-blocks up to the empty one that ends it.
void skipSubBlocks(ByteReader& in)
{
    // Each sub-block is a length byte followed by that many bytes, and a length of 0 ends the
    // chain.
    for (;;) {
        std::uint8_t length = 0;
        headerBytes(in, &length, 1, Message("the file ends inside %1: it is cut short", Message("an extension block")));
        if (length == 0)
            return;
        std::uint8_t skipped[255];
        headerBytes(in, skipped, length,
                    Message("the file ends inside %1: it is cut short", Message("an extension block")));
    }
}

} // namespace

std::unique_ptr<GifRows> GifRows::Open(std::shared_ptr<const PictureFile> file)
{
    std::unique_ptr<GifRows> rows(new GifRows);
    rows->m_file = std::move(file);
    const std::uint64_t fileSize = rows->m_file->Size();
    try {
        ByteReader in(*rows->m_file, 0);
        std::uint8_t screen[13];
        // In the 13-byte screen header, bytes 6 and 8 hold the screen's width and height, and byte
        // 10 holds the flags of the global colour table.
        headerBytes(in, screen, sizeof screen, Message("the file ends inside the GIF's header: it is cut short"));
        std::int32_t width = le16(screen + 6);
        std::int32_t height = le16(screen + 8);
        std::array<std::uint8_t, 768> global{};
        int globalColours = 0;
        // The low three bits give the table's size: 2 << 7 is 256 colours, or 768 bytes, and 2 <<
        // 0 is 2 colours.
        if ((screen[10] & 0x80) != 0) {
            globalColours = 2 << (screen[10] & 7);
            headerBytes(in, global.data(), static_cast<std::size_t>(3 * globalColours),
                        Message("the file ends inside its colour table: it is cut short"));
        }
        int transparent = -1;
        std::uint8_t frame[9];
        for (;;) {
            std::uint8_t kind = 0;
            if (!in.get(kind))
                throw FormatError(Message("the file ends before its first picture: it is cut short"));
            // 0x2C starts a picture, 0x3B ends the file and 0x21 starts an extension. Only
            // extensions may come before the first picture.
            if (kind == 0x2C) {
                headerBytes(in, frame, sizeof frame,
                            Message("the file ends inside the first picture's header: it is cut short"));
                break;
            }
            if (kind == 0x3B)
                throw FormatError(Message("the GIF holds no picture"));
            if (kind != 0x21) {
                throw FormatError(
                    Message("the GIF is damaged: a block of an unknown kind (%1) before its first picture", kind));
            }
            std::uint8_t label = 0;
            headerBytes(in, &label, 1,
                        Message("the file ends inside %1: it is cut short", Message("an extension block")));
            if (label == 0xF9) {
                // The graphic control: its flags say whether the next picture has a transparent index.
                std::uint8_t control[5];
                headerBytes(in, control, 1,
                            Message("the file ends inside %1: it is cut short", Message("an extension block")));
                // The first byte gives the block's size. With at least 4 bytes, the flags, the
                // delay and the transparent index come first. A later control block replaces an
                // earlier one's transparency.
                if (control[0] >= 4) {
                    headerBytes(in, control + 1, 4,
                                Message("the file ends inside %1: it is cut short", Message("an extension block")));
                    transparent = (control[1] & 1) != 0 ? control[4] : -1;
                    std::uint8_t rest[255];
                    headerBytes(in, rest, static_cast<std::size_t>(control[0] - 4),
                                Message("the file ends inside %1: it is cut short", Message("an extension block")));
                } else if (control[0] > 0) {
                    std::uint8_t rest[4];
                    headerBytes(in, rest, control[0],
                                Message("the file ends inside %1: it is cut short", Message("an extension block")));
                }
                // A size byte of 0 is itself the empty block that ends the chain, so there is
                // nothing more to skip.
                if (control[0] > 0)
                    skipSubBlocks(in);
                continue;
            }
            skipSubBlocks(in);
        }
        // The 9-byte picture header holds the left edge, the top edge, the width, the height and
        // the flags (0x40 for interlaced, 0x80 for a local table).
        rows->m_left = le16(frame);
        rows->m_top = le16(frame + 2);
        rows->m_frameWidth = le16(frame + 4);
        rows->m_frameHeight = le16(frame + 6);
        rows->m_interlaced = (frame[8] & 0x40) != 0;
        const std::uint8_t* palette = global.data();
        int colours = globalColours;
        std::array<std::uint8_t, 768> local{};
        if ((frame[8] & 0x80) != 0) {
            colours = 2 << (frame[8] & 7);
            headerBytes(in, local.data(), static_cast<std::size_t>(3 * colours),
                        Message("the file ends inside %1: it is cut short", Message("the picture's colour table")));
            palette = local.data();
        }
        std::uint8_t codeSize = 0;
        headerBytes(in, &codeSize, 1, Message("the file ends inside the first picture's header: it is cut short"));
        // The offset of the first sub-block's length byte. Every Codes reading starts here.
        rows->m_dataOffset = in.position();
        if (codeSize < 1 || codeSize > 8) {
            throw FormatError(Message("the GIF is damaged: its code size %1 is not one of 1 to 8", codeSize));
        }
        rows->m_codeSize = codeSize;
        if (rows->m_frameWidth == 0 || rows->m_frameHeight == 0)
            throw FormatError(Message("the GIF's first picture has no pixels"));
        // A screen of no size takes the size of the picture on it.
        if (width == 0 || height == 0) {
            // For example, a frame at left 10 and 30 pixels wide gives a screen 40 pixels wide.
            width = rows->m_left + rows->m_frameWidth;
            height = rows->m_top + rows->m_frameHeight;
        }
        RequireAllocatable(width, height);
        // A screen claiming more pixels than the file's codes could give is damaged or cut short, as the image reader
        // judged it; the frame on it is no larger.
        RequirePlausibleSize(width, height, fileSize, PixelDensity::Gif);
        RequirePlausibleSize(rows->m_frameWidth, rows->m_frameHeight, fileSize, PixelDensity::Gif);
        rows->m_width = width;
        rows->m_height = height;
        // Indices beyond the palette become opaque black, and the transparent index becomes 0,
        // which is fully transparent.
        for (int i = 0; i < 256; ++i) {
            const auto at = static_cast<std::size_t>(i);
            rows->m_colours[at] = i < colours ? 0xFF000000u | std::uint32_t{palette[3 * at]} << 16 |
                                                    std::uint32_t{palette[3 * at + 1]} << 8 | palette[3 * at + 2]
                                              : 0xFF000000u;
        }
        if (transparent >= 0)
            rows->m_colours[static_cast<std::size_t>(transparent)] = 0;
        // Screen pixels that the frame does not cover are transparent, so a frame that falls short
        // of any screen edge also makes the picture have alpha.
        rows->m_alpha = transparent >= 0 || rows->m_left > 0 || rows->m_top > 0 ||
                        rows->m_left + rows->m_frameWidth < width || rows->m_top + rows->m_frameHeight < height;
    } catch (const FormatError& e) {
        // fail always throws, adding the file's path, so the buffers below are sized only for a
        // GIF that opened.
        rows->fail(e.message());
    }
    rows->m_indices.assign(static_cast<std::size_t>(rows->m_frameWidth), 0);
    rows->m_row.assign(static_cast<std::size_t>(rows->m_width), 0);
    return rows;
}

GifRows::~GifRows() = default;

void GifRows::fail(const Message& what) const
{
    const std::string& path = m_file->Path();
    throw FormatError(Message("%1: %2", path, what), path);
}

void GifRows::frameRow(std::int32_t r) const
{
    // For an interlaced picture, the frame row becomes a pass and a row within that pass. Row 6 is
    // pass 2, row 1 of that pass.
    const int pass = m_interlaced ? passOf(r) : 0;
    const std::int32_t index = m_interlaced ? (r - PassStart[pass]) / PassStep[pass] : r;
    const auto width = static_cast<std::uint64_t>(m_frameWidth);
    const auto at = static_cast<std::size_t>(pass);
    try {
        // The codes cannot be read backwards, so a row before the reading's next row starts that
        // pass's reading again from the data offset.
        if (m_passes[at] == nullptr || index < m_passNext[at]) {
            m_passes[at] = std::make_unique<Codes>(*m_file, m_dataOffset, m_codeSize);
            m_passNext[at] = 0;
            std::uint64_t before = 0;
            // A pass's data follows all the earlier passes. For a frame 5 wide and 10 high, pass 2
            // starts after 3 rows, so 15 indices are skipped.
            for (int p = 0; m_interlaced && p < pass; ++p)
                before += static_cast<std::uint64_t>(passRows(m_frameHeight, p));
            m_passes[at]->skip(before * width);
        }
        Codes& codes = *m_passes[at];
        // Rows between the reading's next row and the one asked for are decoded and thrown away.
        if (index > m_passNext[at])
            codes.skip(static_cast<std::uint64_t>(index - m_passNext[at]) * width);
        codes.read(m_indices.data(), m_indices.size());
        m_passNext[at] = index + 1;
    } catch (const FormatError& e) {
        // A reading that failed is dropped, so the next request starts again from the data offset.
        m_passes[at].reset();
        fail(e.message());
    }
}

const std::uint32_t* GifRows::Row(std::int32_t y) const
{
    // Every call clears the row to transparent, so screen rows outside the frame cost no decoding.
    std::fill(m_row.begin(), m_row.end(), 0u);
    const std::int32_t r = y - m_top;
    if (r < 0 || r >= m_frameHeight || m_left >= m_width)
        return m_row.data();
    frameRow(r);
    // The frame is cut at the screen's right edge. With a screen 100 wide, left 90 and a frame 20
    // wide, 10 pixels are shown.
    const std::int32_t shown = std::min(m_frameWidth, m_width - m_left);
    std::uint32_t* out = m_row.data() + m_left;
    for (std::int32_t x = 0; x < shown; ++x)
        out[x] = m_colours[m_indices[static_cast<std::size_t>(x)]];
    return m_row.data();
}

} // namespace marquetrix
