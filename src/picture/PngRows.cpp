#include "picture/PngRows.h"

#include "core/Error.h"
#include "core/RegularFile.h"
#include "picture/PictureLimits.h"

#include <libdeflate.h>
#include <png.h>

#include <sys/mman.h>

#include <array>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace marquetrix {

static_assert(std::endian::native == std::endian::little, "rows are read straight into 0xAARRGGBB values");

namespace {

// A file larger than a picture file may be is refused, at its opening and while it is read.
void requireFileLimit(const PictureFile& file, std::uint64_t size)
{
    if (size > PictureFileLimit)
        throw FileRefused(TooLargeMessage(file.Path(), PictureFileLimit), file.Path());
}

// One reading of the open file from its start, at its own place in it.
class FileReading {
public:
    explicit FileReading(std::shared_ptr<const PictureFile> file) : m_file(std::move(file))
    {
        requireFileLimit(*m_file, m_file->Size());
    }

    // Reads up to size bytes into buffer; 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size)
    {
        const ssize_t got = m_file->ReadAt(buffer, size, m_position);
        if (got < 0)
            throw IoError(Message("Cannot read \"%1\": %2", m_file->Path(), SystemReason(errno)), m_file->Path());
        m_position += static_cast<std::uint64_t>(got);
        // A file that grows while it is read is held to the same limit.
        requireFileLimit(*m_file, m_position);
        return static_cast<std::size_t>(got);
    }

private:
    std::shared_ptr<const PictureFile> m_file;
    std::uint64_t m_position = 0;
};

// One reading of the file by libpng: its place in the open file, and libpng's structures.
struct LibpngStream {
    explicit LibpngStream(std::shared_ptr<const PictureFile> opened) : file(std::move(opened)) {}
    ~LibpngStream()
    {
        if (png != nullptr)
            png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
    LibpngStream(const LibpngStream&) = delete;
    LibpngStream& operator=(const LibpngStream&) = delete;

    FileReading file;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // libpng's or the reader's last message.
    Message message;
    // The next row libpng gives.
    std::int32_t next = 0;
};

// libpng reports errors by a long jump; the jumps land in the small functions below, whose frames hold nothing that
// needs a destructor.
void onPngError(png_structp png, png_const_charp message)
{
    auto* stream = static_cast<LibpngStream*>(png_get_error_ptr(png));
    if (stream != nullptr && message != nullptr)
        stream->message = Message::Plain(message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp)
{
}

// Reads for libpng; a failure of the reader becomes libpng's error once the reader's frames are left.
void readPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* stream = static_cast<LibpngStream*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        std::size_t done = 0;
        while (done < length) {
            const std::size_t got = stream->file.read(reinterpret_cast<char*>(data) + done, length - done);
            if (got == 0) {
                stream->message = Message("the file ends early");
                failed = true;
                break;
            }
            done += got;
        }
    } catch (const Error& e) {
        stream->message = e.message();
        failed = true;
    }
    if (failed)
        png_error(png, nullptr);
}

bool readHeader(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

bool readRow(png_structp png, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_row(png, row, nullptr);
    return true;
}

// What the file holds, before any expansion.
struct PngKind {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colorType = 0;
    bool transparentColor = false;
    bool interlaced = false;
    bool alpha() const { return (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparentColor; }
};

bool setTransforms(png_structp png, png_infop info, const PngKind& kind)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((kind.colorType & PNG_COLOR_MASK_COLOR) == 0) {
        if (kind.depth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (kind.transparentColor)
        png_set_tRNS_to_alpha(png);
    // 16 bits a channel are rounded to 8, as the image reader rounds them.
    if (kind.depth == 16)
        png_set_scale_16(png);
    // Blue, green, red, alpha in memory: one 0xAARRGGBB value per pixel on this little-endian machine.
    png_set_bgr(png);
    if (!kind.alpha())
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    return true;
}

[[noreturn]] void fail(const std::string& path, const Message& what)
{
    const bool said = what.Id != nullptr || !what.Literal.empty();
    throw FormatError(Message("%1: %2", path, said ? what : Message("not a readable PNG picture")), path);
}

// Starts a reading of the file by libpng from its start and reads its header, the signature too (a file rewritten
// since the opener told it a PNG is no longer one). Damaged checksums are errors, as in the image reader.
std::unique_ptr<LibpngStream> openStream(const std::shared_ptr<const PictureFile>& file, PngKind& kind)
{
    const std::string& path = file->Path();
    auto stream = std::make_unique<LibpngStream>(file);
    stream->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, stream.get(), onPngError, onPngWarning);
    if (stream->png != nullptr)
        stream->info = png_create_info_struct(stream->png);
    if (stream->info == nullptr)
        fail(path, Message("out of memory"));
    png_set_read_fn(stream->png, stream.get(), readPngBytes);
    if (!readHeader(stream->png, stream->info))
        fail(path, stream->message);
    kind.width = png_get_image_width(stream->png, stream->info);
    kind.height = png_get_image_height(stream->png, stream->info);
    kind.depth = png_get_bit_depth(stream->png, stream->info);
    kind.colorType = png_get_color_type(stream->png, stream->info);
    kind.transparentColor = png_get_valid(stream->png, stream->info, PNG_INFO_tRNS) != 0;
    kind.interlaced = png_get_interlace_type(stream->png, stream->info) != PNG_INTERLACE_NONE;
    if (!setTransforms(stream->png, stream->info, kind))
        fail(path, stream->message);
    return stream;
}

// libpng, a row at a time: an earlier row starts the file again from the top.
class LibpngRows : public PngRows {
public:
    LibpngRows(std::shared_ptr<const PictureFile> file, const PngKind& kind, std::unique_ptr<LibpngStream> stream)
        : m_file(std::move(file)), m_path(m_file->Path()), m_width(static_cast<std::int32_t>(kind.width)),
          m_height(static_cast<std::int32_t>(kind.height)), m_alpha(kind.alpha()), m_stream(std::move(stream)),
          m_row(kind.width)
    {
    }

    std::int32_t Width() const override { return m_width; }
    std::int32_t Height() const override { return m_height; }
    bool HasAlpha() const override { return m_alpha; }
    PngDecoder Decoder() const noexcept override { return PngDecoder::Libpng; }

    const std::uint32_t* Row(std::int32_t y) const override
    {
        if (m_stream == nullptr || y < m_stream->next) {
            m_stream.reset();
            PngKind kind;
            m_stream = openStream(m_file, kind);
        }
        auto* out = reinterpret_cast<png_bytep>(m_row.data());
        for (; m_stream->next <= y; ++m_stream->next) {
            if (!readRow(m_stream->png, out)) {
                const Message message = m_stream->message;
                m_stream.reset();
                fail(m_path, Message("the PNG data is damaged or ends early (%1)", message));
            }
        }
        return m_row.data();
    }

private:
    std::shared_ptr<const PictureFile> m_file;
    std::string m_path;
    std::int32_t m_width;
    std::int32_t m_height;
    bool m_alpha;
    // The reading under way, and the row it gave last: Row() is a const read that moves through the file.
    mutable std::unique_ptr<LibpngStream> m_stream;
    mutable std::vector<std::uint32_t> m_row;
};

// An interlaced PNG holds its rows in seven passes, each a small picture of every eighth, fourth or second pixel. A
// row of the picture gathers pixels from up to four passes: one reading of the file in each pass (all but the first
// reading through the passes before it), each moving down its pass as the rows are asked for, so the picture is never
// held whole. An earlier row starts the readings again from the top.
class InterlacedPngRows : public PngRows {
public:
    InterlacedPngRows(std::shared_ptr<const PictureFile> file, const PngKind& kind, std::unique_ptr<LibpngStream> first)
        : m_file(std::move(file)), m_path(m_file->Path()), m_width(static_cast<std::int32_t>(kind.width)),
          m_height(static_cast<std::int32_t>(kind.height)), m_alpha(kind.alpha()), m_row(kind.width), m_pass(kind.width)
    {
        m_streams[0] = std::move(first);
    }

    std::int32_t Width() const override { return m_width; }
    std::int32_t Height() const override { return m_height; }
    bool HasAlpha() const override { return m_alpha; }
    PngDecoder Decoder() const noexcept override { return PngDecoder::Libpng; }

    const std::uint32_t* Row(std::int32_t y) const override
    {
        const auto width = static_cast<png_uint_32>(m_width);
        for (int pass = 0; pass < 7; ++pass) {
            if (!PNG_ROW_IN_INTERLACE_PASS(y, pass) || PNG_PASS_COLS(width, pass) == 0)
                continue;
            const std::int32_t index =
                (y - static_cast<std::int32_t>(PNG_PASS_START_ROW(pass))) >> PNG_PASS_ROW_SHIFT(pass);
            reach(pass, index);
            const std::uint32_t columns = PNG_PASS_COLS(width, pass);
            for (std::uint32_t i = 0; i < columns; ++i)
                m_row[PNG_COL_FROM_PASS_COL(i, pass)] = m_pass[i];
        }
        return m_row.data();
    }

private:
    // Moves the reading of the pass to the pass's row `index`, which is read into m_pass.
    void reach(int pass, std::int32_t index) const
    {
        auto& stream = m_streams[static_cast<std::size_t>(pass)];
        if (stream == nullptr || index < stream->next ||
            static_cast<int>(png_get_current_pass_number(stream->png)) != pass) {
            stream.reset();
            PngKind kind;
            stream = openStream(m_file, kind);
            while (static_cast<int>(png_get_current_pass_number(stream->png)) < pass)
                readInto(*stream);
            stream->next = 0;
        }
        while (stream->next <= index) {
            readInto(*stream);
            ++stream->next;
        }
    }

    void readInto(LibpngStream& stream) const
    {
        if (!readRow(stream.png, reinterpret_cast<png_bytep>(m_pass.data()))) {
            const Message message = stream.message;
            for (auto& each : m_streams)
                each.reset();
            fail(m_path, Message("the PNG data is damaged or ends early (%1)", message));
        }
    }

    std::shared_ptr<const PictureFile> m_file;
    std::string m_path;
    std::int32_t m_width;
    std::int32_t m_height;
    bool m_alpha;
    // One reading for each pass, its `next` the pass's next row.
    mutable std::array<std::unique_ptr<LibpngStream>, 7> m_streams;
    mutable std::vector<std::uint32_t> m_row;
    // The row of a pass read last.
    mutable std::vector<std::uint32_t> m_pass;
};

// Fresh memory straight from the kernel, in large pages where the system allows and made at once (one call instead
// of a fault per page), never cleared by us.
struct MappedBytes {
    explicit MappedBytes(std::size_t bytes) : size(bytes)
    {
        void* mapped =
            size > 0 ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) : MAP_FAILED;
        if (mapped == MAP_FAILED)
            return;
        data = static_cast<unsigned char*>(mapped);
        ::madvise(mapped, size, MADV_HUGEPAGE);
        ::madvise(mapped, size, MADV_POPULATE_WRITE);
    }
    ~MappedBytes()
    {
        if (data != nullptr)
            ::munmap(data, size);
    }
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;

    unsigned char* data = nullptr;
    std::size_t size = 0;
};

std::uint32_t be32(const unsigned char* b)
{
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes the filter of one row of whole bytes per pixel in place; prior is the row above, already unfiltered (zeros
// for the first row). The bytes of the pixel to the left stay in registers: reading them back from memory right
// after storing them would stall every byte.
template <std::size_t Bpp> bool unfilter(int kind, unsigned char* row, const unsigned char* prior, std::size_t pixels)
{
    const std::size_t size = pixels * Bpp;
    unsigned left[Bpp] = {};
    unsigned upLeft[Bpp] = {};
    switch (kind) {
    case 0:
        return true;
    case 1:
        for (std::size_t i = 0; i < size; i += Bpp) {
            for (std::size_t c = 0; c < Bpp; ++c) {
                left[c] = (row[i + c] + left[c]) & 0xFF;
                row[i + c] = static_cast<unsigned char>(left[c]);
            }
        }
        return true;
    case 2:
        for (std::size_t i = 0; i < size; ++i)
            row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < size; i += Bpp) {
            for (std::size_t c = 0; c < Bpp; ++c) {
                left[c] = (row[i + c] + ((left[c] + prior[i + c]) >> 1)) & 0xFF;
                row[i + c] = static_cast<unsigned char>(left[c]);
            }
        }
        return true;
    case 4:
        for (std::size_t i = 0; i < size; i += Bpp) {
            for (std::size_t c = 0; c < Bpp; ++c) {
                const unsigned up = prior[i + c];
                left[c] = (row[i + c] + static_cast<unsigned>(paeth(static_cast<int>(left[c]), static_cast<int>(up),
                                                                    static_cast<int>(upLeft[c])))) &
                          0xFF;
                upLeft[c] = up;
                row[i + c] = static_cast<unsigned char>(left[c]);
            }
        }
        return true;
    default:
        return false;
    }
}

// The inflated rows of a picture and how many of them are unfiltered (in place, once, in order).
struct InflatedPicture {
    explicit InflatedPicture(std::size_t size) : bytes(size) {}
    MappedBytes bytes;
    std::int32_t unfiltered = 0;
};

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const noexcept { libdeflate_free_decompressor(d); }
};

// The whole file read in and inflated by libdeflate in one go, on the first row asked for; rows are unfiltered as
// they are asked for.
class InflatedPngRows : public PngRows {
public:
    InflatedPngRows(std::shared_ptr<const PictureFile> file, const PngKind& kind)
        : m_file(std::move(file)), m_path(m_file->Path()), m_width(static_cast<std::int32_t>(kind.width)),
          m_height(static_cast<std::int32_t>(kind.height)), m_alpha(kind.alpha()),
          m_bytesPerPixel(kind.colorType == PNG_COLOR_TYPE_RGB ? 3 : 4), m_row(kind.width)
    {
    }

    std::int32_t Width() const override { return m_width; }
    std::int32_t Height() const override { return m_height; }
    bool HasAlpha() const override { return m_alpha; }
    PngDecoder Decoder() const noexcept override { return PngDecoder::Libdeflate; }

    const std::uint32_t* Row(std::int32_t y) const override
    {
        if (m_inflated == nullptr)
            m_inflated = inflate();
        const std::size_t bpp = static_cast<std::size_t>(m_bytesPerPixel);
        const std::size_t size = static_cast<std::size_t>(m_width) * bpp;
        const std::size_t stride = size + 1;
        unsigned char* data = m_inflated->bytes.data;
        std::vector<unsigned char> zeros;
        for (std::int32_t& done = m_inflated->unfiltered; done <= y; ++done) {
            unsigned char* line = data + stride * static_cast<std::size_t>(done);
            if (done == 0)
                zeros.assign(size, 0);
            const unsigned char* prior = done == 0 ? zeros.data() : line - stride + 1;
            const auto pixels = static_cast<std::size_t>(m_width);
            if (!(bpp == 3 ? unfilter<3>(line[0], line + 1, prior, pixels)
                           : unfilter<4>(line[0], line + 1, prior, pixels)))
                fail(m_path, Message("the PNG data is damaged (unknown row filter)"));
        }
        const unsigned char* in = data + stride * static_cast<std::size_t>(y) + 1;
        std::uint32_t* out = m_row.data();
        if (bpp == 3) {
            for (std::int32_t x = 0; x < m_width; ++x, in += 3)
                out[x] = 0xFF000000u | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
        } else {
            for (std::int32_t x = 0; x < m_width; ++x, in += 4)
                out[x] = std::uint32_t{in[3]} << 24 | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
        }
        return m_row.data();
    }

private:
    // The whole file is read in, then its IDAT chunks (each checksum checked) are moved together in place: the
    // compressed rows in one piece, as libdeflate wants them.
    std::unique_ptr<InflatedPicture> inflate() const
    {
        FileReading reader(m_file);
        MappedBytes file(static_cast<std::size_t>(m_file->Size()));
        std::size_t have = 0;
        while (file.data != nullptr && have < file.size) {
            const std::size_t got = reader.read(reinterpret_cast<char*>(file.data) + have, file.size - have);
            if (got == 0)
                break;
            have += got;
        }
        if (file.data == nullptr || have < 8)
            fail(m_path, Message("the file cannot be read"));

        std::size_t total = 0;
        std::size_t at = 8;
        while (at + 12 <= have) {
            const std::size_t length = be32(file.data + at);
            const unsigned char* kind = file.data + at + 4;
            if (length > have - at - 12)
                break;
            const bool idat = std::memcmp(kind, "IDAT", 4) == 0;
            if ((idat || std::memcmp(kind, "IHDR", 4) == 0) &&
                libdeflate_crc32(0, kind, length + 4) != be32(kind + 4 + length))
                fail(m_path, Message("a checksum of the PNG data does not match: the file is damaged"));
            if (idat) {
                std::memmove(file.data + total, kind + 4, length);
                total += length;
            }
            if (std::memcmp(kind, "IEND", 4) == 0)
                break;
            at += length + 12;
        }

        const std::size_t stride = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_bytesPerPixel) + 1;
        const std::size_t expected = stride * static_cast<std::size_t>(m_height);
        // Deflate packs at most 1032 bytes into one: a header promising more than that is refused before any memory
        // is taken for it.
        if (expected / 1032 > total)
            fail(m_path, Message("the PNG data is damaged or ends early"));
        auto inflated = std::make_unique<InflatedPicture>(expected);
        const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
            libdeflate_alloc_decompressor());
        if (inflated->bytes.data == nullptr || decompressor == nullptr)
            fail(m_path, Message("not enough memory to decode the picture"));
        std::size_t got = 0;
        const libdeflate_result result =
            total == 0 ? LIBDEFLATE_BAD_DATA
                       : libdeflate_zlib_decompress(decompressor.get(), file.data, total, inflated->bytes.data,
                                                    inflated->bytes.size, &got);
        if (result != LIBDEFLATE_SUCCESS || got != inflated->bytes.size)
            fail(m_path, Message("the PNG data is damaged or ends early"));
        return inflated;
    }

    std::shared_ptr<const PictureFile> m_file;
    std::string m_path;
    std::int32_t m_width;
    std::int32_t m_height;
    bool m_alpha;
    int m_bytesPerPixel;
    // Inflated on the first row asked for, and the row given last: Row() is a const read.
    mutable std::unique_ptr<InflatedPicture> m_inflated;
    mutable std::vector<std::uint32_t> m_row;
};

} // namespace

std::unique_ptr<PngRows> PngRows::Open(std::shared_ptr<const PictureFile> file, PngDecoding decoding)
{
    const std::string local = file->Path();
    PngKind kind;
    std::unique_ptr<LibpngStream> stream = openStream(file, kind);
    // libpng takes no size above 2^31 - 1, and the limit none near it.
    try {
        RequireAllocatable(kind.width, kind.height);
    } catch (const FormatError& e) {
        fail(local, e.message());
    }
    if (kind.interlaced)
        return std::make_unique<InterlacedPngRows>(std::move(file), kind, std::move(stream));
    const bool trueColour = kind.colorType == PNG_COLOR_TYPE_RGB || kind.colorType == PNG_COLOR_TYPE_RGB_ALPHA;
    // Inflated in one go only while the file and its inflated rows fit in what a picture may take.
    const std::uint64_t inflated =
        (static_cast<std::uint64_t>(kind.width) * (kind.colorType == PNG_COLOR_TYPE_RGB ? 3 : 4) + 1) * kind.height;
    if (decoding == PngDecoding::Fastest && kind.depth == 8 && !kind.transparentColor && trueColour &&
        inflated + file->Size() <= PictureMemoryLimit)
        return std::make_unique<InflatedPngRows>(std::move(file), kind);
    return std::make_unique<LibpngRows>(std::move(file), kind, std::move(stream));
}

} // namespace marquetrix
