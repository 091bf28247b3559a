/*
 * Streams a PNG's rows as 0xAARRGGBB pixels by one of two paths. Open checks the signature and
 * runs start(), which sets up libpng and its transforms; 16-bit or interlaced files give nothing
 * and go to other readers. An 8-bit RGB or RGBA file without tRNS, when oneGo is asked and
 * libdeflate loads, drops libpng. Its first Row then inflates all IDAT data at once and unfilters
 * rows in place as far as needed. Otherwise Row reads rows through libpng, restarting from the top
 * for an earlier row. Every libpng call sits in a function that sets its own jump point, and
 * fail() releases everything before throwing.
 */
#include "html/PngRows.h"

#include "core/Error.h"
#include "html/ImageFile.h"

#include <png.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cerrno>
#include <csetjmp>
#include <cstring>

namespace marquetrix {

namespace {

// libpng reports errors by a long jump; the jumps land in the small functions below, whose frames hold nothing that
// needs a destructor.
void onPngError(png_structp png, png_const_charp message)
{
    // The error pointer is the owner's m_message, registered by png_create_read_struct, so the
    // false return after the jump carries libpng's text.
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text != nullptr)
        *text = message;
    png_longjmp(png, 1);
}

// Warnings are dropped.
void onPngWarning(png_structp, png_const_charp)
{
}

bool readHeader(png_structp png, png_infop info, std::FILE* file)
{
    // The jump point is set in this frame, before any libpng call that may jump back to it.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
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

// libdeflate, found at run time: a system without it decodes every PNG with libpng.
struct Deflate {
    using AllocFn = void* (*)();
    using FreeFn = void (*)(void*);
    using ZlibFn = int (*)(void*, const void*, std::size_t, void*, std::size_t, std::size_t*);
    using Crc32Fn = std::uint32_t (*)(std::uint32_t, const void*, std::size_t);
    AllocFn alloc = nullptr;
    FreeFn release = nullptr;
    ZlibFn zlibDecompress = nullptr;
    Crc32Fn crc32 = nullptr;

    // Loads on first use, once per process, through a function-local static. If the library or any
    // of its four symbols is missing, all are cleared and null is returned. The handle is never
    // closed, which keeps the function pointers valid.
    static const Deflate* Get()
    {
        static const Deflate loaded = [] {
            Deflate d;
            void* library = dlopen("libdeflate.so.0", RTLD_NOW | RTLD_LOCAL);
            if (library == nullptr)
                return d;
            d.alloc = reinterpret_cast<AllocFn>(dlsym(library, "libdeflate_alloc_decompressor"));
            d.release = reinterpret_cast<FreeFn>(dlsym(library, "libdeflate_free_decompressor"));
            d.zlibDecompress = reinterpret_cast<ZlibFn>(dlsym(library, "libdeflate_zlib_decompress"));
            d.crc32 = reinterpret_cast<Crc32Fn>(dlsym(library, "libdeflate_crc32"));
            if (!d.alloc || !d.release || !d.zlibDecompress || !d.crc32)
                d = Deflate{};
            return d;
        }();
        return loaded.alloc != nullptr ? &loaded : nullptr;
    }
};

// PNG stores chunk lengths and checksums big-endian.
std::uint32_t be32(const unsigned char* b)
{
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

// The PNG Paeth predictor picks left, up or up-left, whichever lies closest to left + up - upLeft,
// and ties go to left, then up. Example: a=10, b=20, c=15 gives p=15 and distances 5, 5 and 0, so
// c is picked.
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
    // Sums wrap modulo 256, as the filters require. left and upLeft start at zero, the value PNG
    // gives the bytes before the first pixel.
    const std::size_t size = pixels * Bpp;
    unsigned left[Bpp] = {};
    unsigned upLeft[Bpp] = {};
    switch (kind) {
    case 0:
        return true;
    // Sub: adds the same byte of the pixel to the left.
    case 1:
        for (std::size_t i = 0; i < size; i += Bpp) {
            for (std::size_t c = 0; c < Bpp; ++c) {
                left[c] = (row[i + c] + left[c]) & 0xFF;
                row[i + c] = static_cast<unsigned char>(left[c]);
            }
        }
        return true;
    // Up: adds the byte directly above.
    case 2:
        for (std::size_t i = 0; i < size; ++i)
            row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        return true;
    // Average: adds the floor of (left + up) / 2, taken before any wrap. For example, left 200 and
    // up 100 add 150.
    case 3:
        for (std::size_t i = 0; i < size; i += Bpp) {
            for (std::size_t c = 0; c < Bpp; ++c) {
                left[c] = (row[i + c] + ((left[c] + prior[i + c]) >> 1)) & 0xFF;
                row[i + c] = static_cast<unsigned char>(left[c]);
            }
        }
        return true;
    // Paeth: the byte above this pixel becomes the upper-left byte of the next pixel.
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
    // A filter kind above 4 marks damaged data.
    default:
        return false;
    }
}

// What the file holds before any expansion.
struct StoredKind {
    int depth = 0;
    int colorType = 0;
    // True when a tRNS chunk is present, either a transparent colour or palette alpha.
    bool transparentColor = false;
};

// Records the stored kind before the transforms change what libpng reports. For a depth above 8 or
// an interlaced file, it returns true without transforms, and Open then returns nothing. Every
// other kind becomes four bytes per pixel: palette and grey expand to RGB, tRNS becomes alpha, and
// a 0xFF filler follows the colour when there is no alpha.
bool setTransforms(png_structp png, png_infop info, bool& alpha, bool& plainKind, StoredKind& stored)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int depth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    stored = {depth, colorType, png_get_valid(png, info, PNG_INFO_tRNS) != 0};
    plainKind = depth <= 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    if (!plainKind)
        return true;
    // A tRNS chunk counts as alpha because png_set_tRNS_to_alpha below turns it into an alpha
    // channel.
    alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        if (depth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0)
        png_set_tRNS_to_alpha(png);
    // Blue, green, red, alpha in memory: one 0xAARRGGBB value per pixel on this little-endian machine.
    png_set_bgr(png);
    if (!alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Applies the transforms so that the rows read next come out in the new layout.
    png_read_update_info(png, info);
    return true;
}

} // namespace

static_assert(std::endian::native == std::endian::little, "rows are read straight into 0xAARRGGBB values");

std::unique_ptr<PngRows> PngRows::Open(const QString& path, bool oneGo)
{
    std::unique_ptr<PngRows> rows(new PngRows);
    rows->m_path = path.toStdString();
    {
        // A file that cannot be opened, or that lacks the eight-byte signature, gives nothing, and
        // the later readers take it and report on it.
        std::FILE* probe = std::fopen(rows->m_path.c_str(), "rb");
        if (probe == nullptr)
            return nullptr;
        unsigned char signature[8] = {};
        const std::size_t got = std::fread(signature, 1, sizeof signature, probe);
        std::fclose(probe);
        if (got != sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0)
            return nullptr;
    }
    // A file with a PNG signature whose header libpng cannot read throws here instead of falling
    // through.
    if (!rows->start())
        rows->fail(rows->m_message);
    if (!rows->m_plainKind)
        return nullptr;
    const auto* png = static_cast<png_structp>(rows->m_png);
    const auto* info = static_cast<png_infop>(rows->m_info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Checked before any buffer is sized from the header.
    if (ExceedsAllocationLimit(width, height) || width > INT32_MAX || height > INT32_MAX)
        rows->fail("The image is too large: " + std::to_string(width) + "*" + std::to_string(height) +
                   " pixels need more than " + std::to_string(ImageAllocationLimitMb) + " MB");
    rows->m_width = static_cast<std::int32_t>(width);
    rows->m_height = static_cast<std::int32_t>(height);
    // One 32-bit value per pixel, which the transforms guarantee on the libpng path.
    rows->m_row.resize(width);
    const int colorType = rows->m_storedColorType;
    // The fast path handles only 8-bit RGB or RGBA without tRNS, kinds that need no expansion,
    // only unfiltering and reordering.
    if (oneGo && rows->m_storedDepth == 8 && !rows->m_storedTransparentColor && Deflate::Get() != nullptr &&
        (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA)) {
        rows->m_fast = true;
        rows->m_bytesPerPixel = colorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
        // libpng and the file are released at once; inflateAll reads the file again on the first
        // Row.
        rows->finish();
    }
    return rows;
}

PngRows::~PngRows()
{
    finish();
}

// Releases any earlier pass first so that Row can restart. On failure, m_message holds the reason,
// and whatever was created stays in m_png, m_info and m_file for finish() to free.
bool PngRows::start() const
{
    finish();
    m_next = 0;
    m_file = std::fopen(m_path.c_str(), "rb");
    if (m_file == nullptr) {
        m_message = std::strerror(errno);
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_message, onPngError, onPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    m_png = png;
    m_info = info;
    if (info == nullptr) {
        m_message = "out of memory";
        return false;
    }
    // Damaged checksums are errors, as in the image reader.
    StoredKind stored;
    const bool read = readHeader(png, info, m_file) && setTransforms(png, info, m_alpha, m_plainKind, stored);
    m_storedDepth = stored.depth;
    m_storedColorType = stored.colorType;
    m_storedTransparentColor = stored.transparentColor;
    return read;
}

// Can run any number of times, because each handle is nulled after it is released; the destructor,
// start() and fail() all rely on that.
void PngRows::finish() const noexcept
{
    if (m_png != nullptr) {
        auto* png = static_cast<png_structp>(m_png);
        auto* info = static_cast<png_infop>(m_info);
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
    m_png = nullptr;
    m_info = nullptr;
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
}

void PngRows::fail(const std::string& what) const
{
    finish();
    throw FormatError(m_path + ": " + (what.empty() ? std::string("not a readable PNG picture") : what));
}

// Fresh memory straight from the kernel, in large pages where the system allows and made at once (one call instead
// of a fault per page), never cleared by us.
struct PngRows::MappedBytes {
    // A size of 0 maps nothing and leaves data null, which callers treat as failure. The anonymous
    // mapping starts zero-filled.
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

void PngRows::inflateAll() const
{
    // The whole file is read in, then its IDAT chunks (each checksum checked) are moved together in place: the
    // compressed rows in one piece, as libdeflate wants them.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(std::strerror(errno));
    struct stat status {};
    // A file of 8 bytes or less, or one whose size fstat cannot give, maps nothing and fails
    // below.
    const std::size_t fileSize =
        ::fstat(fd, &status) == 0 && status.st_size > 8 ? static_cast<std::size_t>(status.st_size) : 0;
    MappedBytes file(fileSize);
    std::size_t have = 0;
    // A read may return fewer bytes than asked, so it repeats until the file is in. A signal leads
    // to a retry; end of file or an error stops the loop.
    while (file.data != nullptr && have < file.size) {
        const ssize_t got = ::read(fd, file.data + have, file.size - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (file.data == nullptr || have < 8)
        fail("the file cannot be read");

    const Deflate& deflate = *Deflate::Get();
    std::size_t total = 0;
    // Chunks start after the 8-byte signature. Each is a length (4 bytes), a type (4), the data
    // and a CRC (4), so it takes 12 bytes beyond its data.
    std::size_t at = 8;
    while (at + 12 <= have) {
        const std::size_t length = be32(file.data + at);
        const unsigned char* kind = file.data + at + 4;
        // A chunk whose data would run past the bytes read ends the walk. The IDAT data gathered
        // so far then meets the size test and the decompression below.
        if (length > have - at - 12)
            break;
        const bool idat = std::memcmp(kind, "IDAT", 4) == 0;
        if (idat || std::memcmp(kind, "IHDR", 4) == 0) {
            // The CRC covers the type and the data, that is length + 4 bytes from the type. Only
            // IHDR and IDAT are checked.
            if (deflate.crc32(0, kind, length + 4) != be32(kind + 4 + length))
                fail("a checksum of the PNG data does not match: the file is damaged");
        }
        if (idat) {
            // The destination always lies before the source, since each earlier chunk left at
            // least 12 bytes behind, but the two can overlap, hence memmove. The file buffer then
            // holds the zlib stream from offset 0.
            std::memmove(file.data + total, kind + 4, length);
            total += length;
        }
        if (std::memcmp(kind, "IEND", 4) == 0)
            break;
        at += length + 12;
    }

    // A row is one filter byte followed by its pixels. Example: 1000 RGB pixels give a stride of
    // 3001, and 500 rows expect 1,500,500 bytes. Since 1,500,500 / 1032 is 1454, fewer than 1454
    // compressed bytes get the header refused.
    const std::size_t stride = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_bytesPerPixel) + 1;
    const std::size_t expected = stride * static_cast<std::size_t>(m_height);
    // Deflate packs at most 1032 bytes into one: a header promising more than that is refused before any memory is
    // taken for it.
    if (expected / 1032 > total)
        fail("the PNG data is damaged or ends early");
    auto inflated = std::make_unique<MappedBytes>(expected);
    void* decompressor = deflate.alloc();
    if (inflated->data == nullptr || decompressor == nullptr) {
        if (decompressor != nullptr)
            deflate.release(decompressor);
        fail("not enough memory to decode the picture");
    }
    std::size_t got = 0;
    // No IDAT data at all counts as failure (result 1). libdeflate returns 0 on success and, when
    // given got, may write fewer bytes than room allows, so the exact size is checked as well.
    const int result =
        total == 0 ? 1 : deflate.zlibDecompress(decompressor, file.data, total, inflated->data, inflated->size, &got);
    deflate.release(decompressor);
    if (result != 0 || got != inflated->size)
        fail("the PNG data is damaged or ends early");
    // A new buffer has no unfiltered rows yet.
    m_inflated = std::move(inflated);
    m_unfiltered = 0;
}

const std::uint32_t* PngRows::fastRow(std::int32_t y) const
{
    // Inflated on the first row, after Open has already released libpng.
    if (m_inflated == nullptr)
        inflateAll();
    const std::size_t bpp = static_cast<std::size_t>(m_bytesPerPixel);
    const std::size_t size = static_cast<std::size_t>(m_width) * bpp;
    const std::size_t stride = size + 1;
    std::vector<unsigned char> zeros;
    // Rows are unfiltered in place, once, in order; an earlier row is already done.
    for (; m_unfiltered <= y; ++m_unfiltered) {
        unsigned char* line = m_inflated->data + stride * static_cast<std::size_t>(m_unfiltered);
        // Row 0 has no row above it, and PNG filters treat that row as zeros.
        if (m_unfiltered == 0)
            zeros.assign(size, 0);
        // The row above, past its filter byte, is already unfiltered because rows are done in
        // order.
        const unsigned char* prior = m_unfiltered == 0 ? zeros.data() : line - stride + 1;
        const auto pixels = static_cast<std::size_t>(m_width);
        // line[0] is the row's filter kind, and the pixel bytes follow it.
        if (!(bpp == 3 ? unfilter<3>(line[0], line + 1, prior, pixels) : unfilter<4>(line[0], line + 1, prior, pixels)))
            fail("the PNG data is damaged (unknown row filter)");
    }
    const unsigned char* in = m_inflated->data + stride * static_cast<std::size_t>(y) + 1;
    std::uint32_t* out = m_row.data();
    // The R, G, B (and A) bytes in file order are packed as 0xAARRGGBB; RGB rows get full alpha.
    if (bpp == 3) {
        for (std::int32_t x = 0; x < m_width; ++x, in += 3)
            out[x] = 0xFF000000u | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
    } else {
        for (std::int32_t x = 0; x < m_width; ++x, in += 4)
            out[x] = std::uint32_t{in[3]} << 24 | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
    }
    return m_row.data();
}

const std::uint32_t* PngRows::Row(std::int32_t y) const
{
    // On the fast path any row can be reached without a restart, because every row stays in the
    // inflated buffer.
    if (m_fast)
        return fastRow(y);
    // An earlier row, or a reader released by fail, starts libpng over from the top. The rows in
    // between are read into the one buffer, whose contents hold only until the next call.
    if (y < m_next || m_png == nullptr) {
        if (!start())
            fail(m_message);
    }
    auto* png = static_cast<png_structp>(m_png);
    auto* out = reinterpret_cast<png_bytep>(m_row.data());
    while (m_next <= y) {
        if (!readRow(png, out))
            fail("the PNG data is damaged or ends early (" + m_message + ")");
        ++m_next;
    }
    return m_row.data();
}

} // namespace marquetrix
