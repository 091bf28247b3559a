#include "html/BitmapRows.h"

#include "app/Error.h"
#include "html/ImageFile.h"

#include <cstring>
#include <string>

namespace marquetrix {

namespace {

std::uint32_t le32(const unsigned char* b)
{
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

std::uint16_t le16(const unsigned char* b)
{
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

} // namespace

std::unique_ptr<BitmapRows> BitmapRows::Open(const QString& path)
{
    std::unique_ptr<BitmapRows> rows(new BitmapRows);
    rows->m_file.setFileName(path);
    if (!rows->m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return nullptr;
    unsigned char head[54];
    if (rows->m_file.read(reinterpret_cast<char*>(head), sizeof head) != sizeof head)
        return nullptr;
    const std::uint32_t infoSize = le32(head + 14);
    const auto width = static_cast<std::int32_t>(le32(head + 18));
    const auto height = static_cast<std::int32_t>(le32(head + 22));
    const std::uint16_t planes = le16(head + 26);
    const std::uint16_t bits = le16(head + 28);
    const std::uint32_t compression = le32(head + 30);
    const std::uint32_t offset = le32(head + 10);
    // Only the plain layouts; palettes, masks, compression and old headers are the image reader's.
    if (head[0] != 'B' || head[1] != 'M' || (infoSize != 40 && infoSize != 108 && infoSize != 124) || planes != 1 ||
        (bits != 24 && bits != 32) || compression != 0 || width <= 0 || height == 0 || height == INT32_MIN ||
        offset < 14 + infoSize)
        return nullptr;

    rows->m_width = width;
    rows->m_height = height < 0 ? -height : height;
    rows->m_topDown = height < 0;
    rows->m_bytesPerPixel = bits / 8;
    rows->m_pixelOffset = offset;
    rows->m_stride = (static_cast<qint64>(width) * bits + 31) / 32 * 4;
    if (ExceedsAllocationLimit(width, rows->m_height))
        throw FormatError("The image is too large: " + std::to_string(width) + "*" + std::to_string(rows->m_height) +
                          " pixels need more than " + std::to_string(ImageAllocationLimitMb) + " MB");
    if (rows->m_file.size() < offset + rows->m_stride * rows->m_height)
        throw FormatError("The bitmap file is truncated: it ends before its last pixel row");
    rows->m_raw.resize(static_cast<std::size_t>(rows->m_stride));
    rows->m_row.resize(static_cast<std::size_t>(width));
    return rows;
}

const std::uint32_t* BitmapRows::Row(std::int32_t y) const
{
    const qint64 stored = m_topDown ? y : m_height - 1 - y;
    if (!m_file.seek(m_pixelOffset + stored * m_stride) ||
        m_file.read(reinterpret_cast<char*>(m_raw.data()), m_stride) != m_stride)
        throw IoError("Cannot read " + m_file.fileName().toStdString() + ": " + m_file.errorString().toStdString());
    const unsigned char* in = m_raw.data();
    std::uint32_t* out = m_row.data();
    const int step = m_bytesPerPixel;
    for (std::int32_t x = 0; x < m_width; ++x, in += step)
        out[x] = std::uint32_t{in[2]} << 16 | std::uint32_t{in[1]} << 8 | in[0];
    return m_row.data();
}

} // namespace marquetrix
