/*
 * Streams a JPEG's rows through libjpeg. The rows are decoded at the smallest of 1/8, 1/4 or 1/2
 * scale that still covers the cells, one scan line at a time into a reused buffer. Open checks the
 * file's first bytes and then runs start(), which builds a Decoder, reads the header, refuses
 * colour spaces or Exif turns it does not take, picks the scale and begins decompression. Row
 * reads forward to the wanted row and calls start() again for an earlier one. Each libjpeg call
 * runs inside a small function that sets the jump point, and fail() drops the decoder and throws
 * FormatError.
 */
#include "html/JpegRows.h"

#include "core/Error.h"
#include "html/CellReduction.h"
#include "core/RegularFile.h"
#include "html/PictureLimits.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cerrno>
#include <cstring>

#include <jpeglib.h>

#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

static_assert(std::endian::native == std::endian::little, "rows are decoded straight into 0xAARRGGBB values");

// Holds all libjpeg state of one decoding pass. Its address is libjpeg's client_data, which is how
// the error exit finds the jump point and the message string.
struct JpegRows::Decoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    // Points at the owning JpegRows' m_message; while it is null, an error leaves no text.
    std::string* message = nullptr;
    std::FILE* file = nullptr;
    // Set only after jpeg_create_decompress has returned, so the destructor destroys only a
    // structure that was made. The destructor then closes the file after libjpeg has let go of it.
    bool created = false;

    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&info);
        if (file != nullptr)
            std::fclose(file);
    }
};

namespace {

// libjpeg reports errors by a call that must not return; it jumps back into the small functions below, whose frames
// hold nothing that needs a destructor. Warnings (such as data that ends early, filled with grey) are let pass, as
// the image reader does.
void onJpegError(j_common_ptr info)
{
    auto* decoder = reinterpret_cast<JpegRows::Decoder*>(info->client_data);
    // The owner's string gets libjpeg's formatted text before the jump, so the false return that
    // follows carries the reason.
    char text[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, text);
    if (decoder->message != nullptr)
        *decoder->message = text;
    std::longjmp(decoder->jump, 1);
}

void onJpegMessage(j_common_ptr, int)
{
}

// The Exif orientation in an APP1 marker, 1 (upright) when there is none.
int exifOrientation(const jpeg_saved_marker_ptr markers)
{
    for (jpeg_saved_marker_ptr m = markers; m != nullptr; m = m->next) {
        const JOCTET* d = m->data;
        const unsigned size = m->data_length;
        // Only an APP1 marker that starts with the Exif header and has room for the 8-byte TIFF
        // header after it (6 + 8 = 14 bytes) is read. A leading 'I' means little-endian byte
        // order; anything else is read as big-endian.
        if (m->marker != JPEG_APP0 + 1 || size < 14 || std::memcmp(d, "Exif\0\0", 6) != 0)
            continue;
        const JOCTET* tiff = d + 6;
        const unsigned length = size - 6;
        const bool little = tiff[0] == 'I';
        const auto u16 = [&](unsigned at) {
            return little ? unsigned(tiff[at] | tiff[at + 1] << 8) : unsigned(tiff[at] << 8 | tiff[at + 1]);
        };
        const auto u32 = [&](unsigned at) {
            return little ? (u16(at) | u16(at + 2) << 16) : (u16(at) << 16 | u16(at + 2));
        };
        // The first IFD's offset counts from the TIFF header. An offset whose 2-byte entry count
        // lies past the data ends the search with upright.
        const unsigned ifd = u32(4);
        if (ifd + 2 > length)
            return 1;
        const unsigned entries = u16(ifd);
        // Each entry is 12 bytes and follows the 2-byte count; entries that would run past the
        // data are not read. 0x0112 is the orientation tag, whose short value sits 8 bytes into
        // the entry.
        for (unsigned i = 0; i < entries && ifd + 2 + 12 * (i + 1) <= length; ++i) {
            const unsigned entry = ifd + 2 + 12 * i;
            if (u16(entry) == 0x0112)
                return static_cast<int>(u16(entry + 8));
        }
    }
    return 1;
}

bool readHeader(JpegRows::Decoder& d)
{
    // Each of these functions sets the jump point in its own frame, because libjpeg's error exit
    // jumps back there and a frame that has already returned cannot be a jump target.
    if (setjmp(d.jump))
        return false;
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_stdio_src(&d.info, d.file);
    // The APP1 markers are kept, up to 0xFFFF bytes each, so that exifOrientation can read them
    // once the header is in.
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&d.info, TRUE);
    return true;
}

bool startDecoding(JpegRows::Decoder& d, unsigned step)
{
    if (setjmp(d.jump))
        return false;
    // The output size becomes the input size times scale_num/scale_denom, rounded up. For example,
    // a step of 8 turns a 4000-pixel row into 500 pixels.
    d.info.scale_num = 1;
    d.info.scale_denom = step;
    // Four bytes per pixel, which matches the uint32_t row buffer.
    d.info.out_color_space = JCS_EXT_BGRX;
    // The box filter averages away what the fast transform and plain chroma upsampling change.
    d.info.dct_method = JDCT_IFAST;
    d.info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&d.info);
    return true;
}

bool readRow(JpegRows::Decoder& d, JSAMPROW row)
{
    if (setjmp(d.jump))
        return false;
    jpeg_read_scanlines(&d.info, &row, 1);
    return true;
}

} // namespace

std::unique_ptr<JpegRows> JpegRows::Open(const QString& path, std::int32_t columns)
{
    if (columns <= 0)
        return nullptr;
    std::unique_ptr<JpegRows> rows(new JpegRows);
    rows->m_path = LocalPath(path);
    rows->m_columns = columns;
    try {
        const int fd = OpenRegularFile(rows->m_path);
        // Only a file that starts with FF D8 FF is taken. A short file or one with other bytes
        // goes to the other readers without libjpeg ever seeing it.
        unsigned char signature[3] = {};
        const ssize_t got = ::pread(fd, signature, sizeof signature, 0);
        ::close(fd);
        if (got != static_cast<ssize_t>(sizeof signature) || signature[0] != 0xFF || signature[1] != 0xD8 ||
            signature[2] != 0xFF)
            return nullptr;
    } catch (const IoError&) {
        // The image reader says why the file cannot be read.
        return nullptr;
    }
    // start() fails with an empty message for a JPEG this class leaves to others (its colour space
    // or an Exif turn), and Open then returns nothing. A message means a damaged file, which
    // throws.
    if (!rows->start()) {
        if (!rows->m_message.empty())
            rows->fail(rows->m_message);
        return nullptr;
    }
    return rows;
}

JpegRows::~JpegRows() = default;

bool JpegRows::start() const
{
    // Drops any earlier pass so that Row can restart from the top. Every pass computes the same
    // settings.
    m_decoder.reset();
    m_next = 0;
    m_message.clear();
    auto decoder = std::make_unique<Decoder>();
    Decoder& d = *decoder;
    d.message = &m_message;
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = onJpegError;
    d.errors.emit_message = onJpegMessage;
    d.info.client_data = &d;
    std::uint64_t fileSize = 0;
    try {
        const int fd = OpenRegularFile(m_path);
        struct stat status {};
        if (::fstat(fd, &status) == 0)
            fileSize = static_cast<std::uint64_t>(status.st_size);
        // fdopen hands the descriptor to the FILE, which the Decoder closes. When fdopen fails,
        // the descriptor is closed here and errno gives the message.
        d.file = ::fdopen(fd, "rb");
        if (d.file == nullptr)
            ::close(fd);
    } catch (const IoError& e) {
        m_message = e.what();
        return false;
    }
    if (d.file == nullptr) {
        m_message = std::strerror(errno);
        return false;
    }
    if (!readHeader(d))
        return false;
    const J_COLOR_SPACE colors = d.info.jpeg_color_space;
    // This returns false with m_message still empty, which Open takes as "not for this class".
    if ((colors != JCS_YCbCr && colors != JCS_GRAYSCALE && colors != JCS_RGB) ||
        exifOrientation(d.info.marker_list) != 1)
        return false;
    const std::int64_t fullWidth = d.info.image_width;
    const std::int64_t fullHeight = d.info.image_height;
    try {
        RequireAllocatable(fullWidth, fullHeight);
        // A header claiming more blocks than the file has bytes would decode to a page of grey.
        RequirePlausibleSize(fullWidth, fullHeight, fileSize, PixelDensity::Jpeg);
    } catch (const FormatError& e) {
        fail(e.what());
    }
    m_fullWidth = static_cast<std::int32_t>(fullWidth);
    m_fullHeight = static_cast<std::int32_t>(fullHeight);
    // Cells come from the full size, and candidates go from the largest step down, with sizes
    // rounded up as libjpeg rounds them. Example: 4000x3000 with 400x150 cells gives 500 >= 400
    // and 375 >= 150, so the step is 8. With 600 columns, 1/8 gives too few and 1/4 (1000) is
    // taken.
    const CellSize cells = CellsFor(m_fullWidth, m_fullHeight, m_columns);
    unsigned step = 1;
    for (const unsigned candidate : {8u, 4u, 2u}) {
        if ((fullWidth + candidate - 1) / candidate >= cells.Columns &&
            (fullHeight + candidate - 1) / candidate >= cells.Rows) {
            step = candidate;
            break;
        }
    }
    if (!startDecoding(d, step))
        fail(m_message);
    m_width = static_cast<std::int32_t>(d.info.output_width);
    m_height = static_cast<std::int32_t>(d.info.output_height);
    // There is one row buffer, overwritten by each read, so the pointer Row returns holds only
    // until the next call.
    m_row.assign(static_cast<std::size_t>(m_width), 0);
    m_decoder = std::move(decoder);
    return true;
}

void JpegRows::fail(const std::string& what) const
{
    m_decoder.reset();
    throw FormatError(m_path + ": " + (what.empty() ? std::string("not a readable JPEG picture") : what));
}

const std::uint32_t* JpegRows::Row(std::int32_t y) const
{
    // A row before the next unread one, or a decoder dropped by fail, restarts decoding from the
    // top. Rows are then read forward, so rows asked for in order are each decoded once.
    if (y < m_next || m_decoder == nullptr) {
        if (!start())
            fail(m_message);
    }
    auto* out = reinterpret_cast<JSAMPROW>(m_row.data());
    while (m_next <= y) {
        if (!readRow(*m_decoder, out))
            fail(m_message);
        ++m_next;
    }
    return m_row.data();
}

} // namespace marquetrix
