#include "picture/JpegRows.h"

#include "core/Error.h"
#include "picture/CellReduction.h"
#include "picture/PictureLimits.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include <jpeglib.h>
// After jpeglib.h, which it needs: the codes of libjpeg's messages.
#include <jerror.h>

namespace marquetrix {

static_assert(std::endian::native == std::endian::little, "rows are decoded straight into 0xAARRGGBB values");

namespace {

// The picture's bytes for libjpeg, read from the open file by offset as libjpeg's own reader of a stdio stream reads
// them: an empty file is an error, a file that ends early a warning followed by an end of image.
struct FileSource {
    jpeg_source_mgr manager{};
    const PictureFile* file = nullptr;
    std::uint64_t next = 0;
    bool atStart = true;
    JOCTET buffer[64 * 1024];
};

FileSource& sourceOf(j_decompress_ptr info)
{
    return *reinterpret_cast<FileSource*>(info->src);
}

void startSource(j_decompress_ptr info)
{
    sourceOf(info).atStart = true;
}

boolean fillSource(j_decompress_ptr info)
{
    FileSource& source = sourceOf(info);
    // A read that fails ends the data, as a stream's failed read does.
    const ssize_t got = source.file->ReadAt(source.buffer, sizeof source.buffer, source.next);
    std::size_t size = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (size == 0) {
        if (source.atStart)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        size = 2;
    }
    source.next += static_cast<std::uint64_t>(got > 0 ? got : 0);
    source.manager.next_input_byte = source.buffer;
    source.manager.bytes_in_buffer = size;
    source.atStart = false;
    return TRUE;
}

void skipSource(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& manager = sourceOf(info).manager;
    if (count <= 0)
        return;
    while (static_cast<std::size_t>(count) > manager.bytes_in_buffer) {
        count -= static_cast<long>(manager.bytes_in_buffer);
        fillSource(info);
    }
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void endSource(j_decompress_ptr)
{
}

} // namespace

struct JpegRows::Decoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    Message* message = nullptr;
    FileSource source;
    bool created = false;
    // CMYK (and YCCK) pictures are decoded to CMYK and turned into colours here, a row at a time.
    bool cmyk = false;
    std::vector<JSAMPLE> cmykRow;

    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

namespace {

// libjpeg reports errors by a call that must not return; it jumps back into the small functions below, whose frames
// hold nothing that needs a destructor.
void onJpegError(j_common_ptr info)
{
    auto* decoder = reinterpret_cast<JpegRows::Decoder*>(info->client_data);
    char text[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, text);
    if (decoder->message != nullptr)
        *decoder->message = Message::Plain(text);
    std::longjmp(decoder->jump, 1);
}

// The warnings by which libjpeg says that the data is damaged or ends early; it would go on and fill what is missing
// with grey, which would give a page of half a picture.
bool isDamage(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

void onJpegMessage(j_common_ptr info, int level)
{
    // Levels 0 and up are trace messages; -1 is a warning.
    if (level >= 0 || !isDamage(info->err->msg_code))
        return;
    auto* decoder = reinterpret_cast<JpegRows::Decoder*>(info->client_data);
    char text[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, text);
    if (decoder->message != nullptr)
        *decoder->message = Message("the picture is damaged or cut short (%1)", text);
    std::longjmp(decoder->jump, 1);
}

bool readHeader(JpegRows::Decoder& d)
{
    if (setjmp(d.jump))
        return false;
    jpeg_create_decompress(&d.info);
    d.created = true;
    d.source.manager.init_source = startSource;
    d.source.manager.fill_input_buffer = fillSource;
    d.source.manager.skip_input_data = skipSource;
    d.source.manager.resync_to_restart = jpeg_resync_to_restart;
    d.source.manager.term_source = endSource;
    d.info.src = &d.source.manager;
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&d.info, TRUE);
    return true;
}

bool startDecoding(JpegRows::Decoder& d, unsigned step, bool fast)
{
    if (setjmp(d.jump))
        return false;
    d.info.scale_num = 1;
    d.info.scale_denom = step;
    d.info.out_color_space = d.cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    if (fast) {
        // The box filter averages away what the fast transform and plain chroma upsampling change.
        d.info.dct_method = JDCT_IFAST;
        d.info.do_fancy_upsampling = FALSE;
    }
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

// What a multi-scan JPEG holds while it is decoded: the coefficients of every block, 64 of 2 bytes each, over the
// blocks of each component rounded up to its sampling factors.
std::uint64_t coefficientBytes(const jpeg_decompress_struct& info)
{
    std::uint64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const auto roundUp = [](std::uint64_t n, std::uint64_t m) { return m == 0 ? n : (n + m - 1) / m * m; };
        bytes += roundUp(component.width_in_blocks, static_cast<std::uint64_t>(component.h_samp_factor)) *
                 roundUp(component.height_in_blocks, static_cast<std::uint64_t>(component.v_samp_factor)) *
                 sizeof(JBLOCK);
    }
    return bytes;
}

// Where pixel (x, y) of the picture as displayed is stored, for the Exif orientation and the stored size.
void storedPixel(int orientation, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::int32_t& sx, std::int32_t& sy)
{
    switch (orientation) {
    case 2:
        sx = width - 1 - x, sy = y;
        break;
    case 3:
        sx = width - 1 - x, sy = height - 1 - y;
        break;
    case 4:
        sx = x, sy = height - 1 - y;
        break;
    case 5:
        sx = y, sy = x;
        break;
    case 6:
        sx = y, sy = height - 1 - x;
        break;
    case 7:
        sx = width - 1 - y, sy = height - 1 - x;
        break;
    case 8:
        sx = width - 1 - y, sy = x;
        break;
    default:
        sx = x, sy = y;
        break;
    }
}

} // namespace

int ExifOrientation(const unsigned char* block, std::size_t size) noexcept
{
    if (size < 6 + 8 || std::memcmp(block, "Exif\0\0", 6) != 0)
        return 1;
    const unsigned char* tiff = block + 6;
    // Every offset below is checked against the block's length in 64 bits, so no sum wraps.
    const std::uint64_t length = size - 6;
    bool little = false;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (!(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    const auto u16 = [&](std::uint64_t at) {
        return little ? unsigned(tiff[at] | tiff[at + 1] << 8) : unsigned(tiff[at] << 8 | tiff[at + 1]);
    };
    const auto u32 = [&](std::uint64_t at) {
        return little ? (std::uint32_t{u16(at)} | std::uint32_t{u16(at + 2)} << 16)
                      : (std::uint32_t{u16(at)} << 16 | std::uint32_t{u16(at + 2)});
    };
    if (u16(2) != 42)
        return 1;
    const std::uint64_t ifd = u32(4);
    if (ifd < 8 || ifd + 2 > length)
        return 1;
    const std::uint64_t entries = u16(ifd);
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = ifd + 2 + 12 * i;
        if (entry + 12 > length)
            return 1;
        if (u16(entry) != 0x0112)
            continue;
        // One SHORT as the standard says, or one LONG as some writers give it.
        const unsigned type = u16(entry + 2);
        if (u32(entry + 4) != 1 || (type != 3 && type != 4))
            return 1;
        const std::uint32_t value = type == 3 ? u16(entry + 8) : u32(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

std::unique_ptr<JpegRows> JpegRows::Open(std::shared_ptr<const PictureFile> file, std::int32_t columns)
{
    std::unique_ptr<JpegRows> rows(new JpegRows);
    rows->m_file = std::move(file);
    rows->m_columns = columns;
    rows->start();
    return rows;
}

JpegRows::~JpegRows() = default;

void JpegRows::start() const
{
    m_decoder.reset();
    m_next = 0;
    m_message = Message();
    auto decoder = std::make_unique<Decoder>();
    Decoder& d = *decoder;
    d.message = &m_message;
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = onJpegError;
    d.errors.emit_message = onJpegMessage;
    d.info.client_data = &d;
    d.source.file = m_file.get();
    const std::uint64_t fileSize = m_file->Size();
    if (!readHeader(d))
        fail(m_message);
    const J_COLOR_SPACE colors = d.info.jpeg_color_space;
    d.cmyk = colors == JCS_CMYK || colors == JCS_YCCK;
    if (colors != JCS_YCbCr && colors != JCS_GRAYSCALE && colors != JCS_RGB && !d.cmyk)
        fail(Message("its colours are neither grey, YCbCr, RGB nor CMYK"));
    m_orientation = 1;
    for (jpeg_saved_marker_ptr m = d.info.marker_list; m != nullptr; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            m_orientation = ExifOrientation(m->data, m->data_length);
            if (m_orientation != 1)
                break;
        }
    }
    const std::int64_t storedWidth = d.info.image_width;
    const std::int64_t storedHeight = d.info.image_height;
    const bool across = m_orientation >= 5;
    std::uint64_t atOnce = 0;
    try {
        RequireAllocatable(storedWidth, storedHeight);
        // A header claiming more blocks than the file has bytes would decode to a page of grey.
        RequirePlausibleSize(storedWidth, storedHeight, fileSize, PixelDensity::Jpeg);
        if (jpeg_has_multiple_scans(&d.info)) {
            atOnce = coefficientBytes(d.info);
            RequireReadableAtOnce(atOnce, Message("a progressive JPEG of %1*%2 pixels", storedWidth, storedHeight));
        }
    } catch (const FormatError& e) {
        fail(e.message());
    }
    m_fullWidth = static_cast<std::int32_t>(across ? storedHeight : storedWidth);
    m_fullHeight = static_cast<std::int32_t>(across ? storedWidth : storedHeight);
    unsigned step = 1;
    if (m_columns > 0) {
        const CellSize cells = CellsFor(m_fullWidth, m_fullHeight, m_columns);
        for (const unsigned candidate : {8u, 4u, 2u}) {
            if ((m_fullWidth + candidate - 1) / candidate >= static_cast<unsigned>(cells.Columns) &&
                (m_fullHeight + candidate - 1) / candidate >= static_cast<unsigned>(cells.Rows)) {
                step = candidate;
                break;
            }
        }
    }
    // libjpeg's own limit, should anything it holds grow beyond what was reckoned above.
    d.info.mem->max_memory_to_use = static_cast<long>(PictureMemoryLimit);
    if (!startDecoding(d, step, m_columns > 0))
        fail(m_message);
    m_storedWidth = static_cast<std::int32_t>(d.info.output_width);
    m_storedHeight = static_cast<std::int32_t>(d.info.output_height);
    m_width = across ? m_storedHeight : m_storedWidth;
    m_height = across ? m_storedWidth : m_storedHeight;
    if (m_orientation != 1 && m_turned.empty()) {
        const std::uint64_t turned = static_cast<std::uint64_t>(m_storedWidth) * m_storedHeight * 4;
        try {
            RequireReadableAtOnce(atOnce + turned, Message("a JPEG that its Exif data turns, decoded at %1*%2 pixels,",
                                                           m_storedWidth, m_storedHeight));
        } catch (const FormatError& e) {
            fail(e.message());
        }
    }
    if (d.cmyk)
        d.cmykRow.assign(static_cast<std::size_t>(m_storedWidth) * 4, 0);
    m_row.assign(static_cast<std::size_t>(std::max(m_width, m_storedWidth)), 0);
    m_decoder = std::move(decoder);
}

void JpegRows::fail(const Message& what) const
{
    m_decoder.reset();
    const bool said = what.Id != nullptr || !what.Literal.empty();
    const std::string& path = m_file->Path();
    throw FormatError(Message("%1: %2", path, said ? what : Message("not a readable JPEG picture")), path);
}

void JpegRows::readStored(std::uint32_t* out) const
{
    Decoder& d = *m_decoder;
    if (!d.cmyk) {
        if (!readRow(d, reinterpret_cast<JSAMPROW>(out)))
            fail(m_message);
        return;
    }
    if (!readRow(d, d.cmykRow.data()))
        fail(m_message);
    // Stored inverted, as Adobe's programs write CMYK: each colour is its ink's value times the black's.
    const JSAMPLE* in = d.cmykRow.data();
    for (std::int32_t x = 0; x < m_storedWidth; ++x, in += 4) {
        const std::uint32_t k = in[3];
        out[x] = 0xFF000000u | (in[0] * k / 255) << 16 | (in[1] * k / 255) << 8 | (in[2] * k / 255);
    }
}

const std::uint32_t* JpegRows::Row(std::int32_t y) const
{
    if (m_orientation == 1 || m_turned.empty()) {
        if (y < m_next || m_decoder == nullptr)
            start();
    }
    if (m_orientation == 1) {
        while (m_next <= y) {
            readStored(m_row.data());
            ++m_next;
        }
        return m_row.data();
    }
    if (m_turned.empty()) {
        // Every stored row once, then the decoder's memory is given back.
        std::vector<std::uint32_t> stored(static_cast<std::size_t>(m_storedWidth) * m_storedHeight);
        for (std::int32_t row = 0; row < m_storedHeight; ++row)
            readStored(stored.data() + static_cast<std::size_t>(row) * m_storedWidth);
        m_decoder.reset();
        m_turned = std::move(stored);
    }
    for (std::int32_t x = 0; x < m_width; ++x) {
        std::int32_t sx = 0;
        std::int32_t sy = 0;
        storedPixel(m_orientation, x, y, m_storedWidth, m_storedHeight, sx, sy);
        m_row[static_cast<std::size_t>(x)] = m_turned[static_cast<std::size_t>(sy) * m_storedWidth + sx];
    }
    return m_row.data();
}

} // namespace marquetrix
