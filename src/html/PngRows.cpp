#include "html/PngRows.h"

#include "app/Error.h"
#include "html/ImageFile.h"

#include <png.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstring>

namespace marquetrix {

namespace {

// libpng reports errors by a long jump; the jumps land in the small functions below, whose frames hold nothing that
// needs a destructor.
void onPngError(png_structp png, png_const_charp message)
{
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text != nullptr)
        *text = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp)
{
}

bool readHeader(png_structp png, png_infop info, std::FILE* file)
{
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

bool setTransforms(png_structp png, png_infop info, bool& alpha, bool& plainKind)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int depth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    plainKind = depth <= 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    if (!plainKind)
        return true;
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
    png_read_update_info(png, info);
    return true;
}

} // namespace

static_assert(std::endian::native == std::endian::little, "rows are read straight into 0xAARRGGBB values");

std::unique_ptr<PngRows> PngRows::Open(const QString& path)
{
    std::unique_ptr<PngRows> rows(new PngRows);
    rows->m_path = path.toStdString();
    {
        std::FILE* probe = std::fopen(rows->m_path.c_str(), "rb");
        if (probe == nullptr)
            return nullptr;
        unsigned char signature[8] = {};
        const std::size_t got = std::fread(signature, 1, sizeof signature, probe);
        std::fclose(probe);
        if (got != sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0)
            return nullptr;
    }
    if (!rows->start())
        rows->fail(rows->m_message);
    if (!rows->m_plainKind)
        return nullptr;
    const auto* png = static_cast<png_structp>(rows->m_png);
    const auto* info = static_cast<png_infop>(rows->m_info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (ExceedsAllocationLimit(width, height) || width > INT32_MAX || height > INT32_MAX)
        rows->fail("The image is too large: " + std::to_string(width) + "*" + std::to_string(height) +
                   " pixels need more than " + std::to_string(ImageAllocationLimitMb) + " MB");
    rows->m_width = static_cast<std::int32_t>(width);
    rows->m_height = static_cast<std::int32_t>(height);
    rows->m_row.resize(width);
    return rows;
}

PngRows::~PngRows()
{
    finish();
}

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
    return readHeader(png, info, m_file) && setTransforms(png, info, m_alpha, m_plainKind);
}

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

const std::uint32_t* PngRows::Row(std::int32_t y) const
{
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
