#pragma once

#include "core/Message.h"

#include <cstdint>
#include <string>

namespace marquetrix {

/// Largest decoded image the readers accept, in megabytes; bigger images are refused with a clear message.
inline constexpr int ImageAllocationLimitMb = 1024;

/// The most memory a picture may take at once while it is read: a decoder that would hold more (a picture decoded
/// whole, turned or interlaced beyond what rows allow, a progressive JPEG's coefficients, a PNG inflated in one go) is
/// refused before it starts, or the picture is read another way.
inline constexpr std::uint64_t PictureMemoryLimit = std::uint64_t{128} << 20;

/// Largest picture file the readers open, in bytes.
inline constexpr std::uint64_t PictureFileLimit = std::uint64_t{4} << 30;

/// True when a picture of that size needs more than the limit as 32-bit pixels (no overflow for any 32-bit sizes).
constexpr bool ExceedsAllocationLimit(std::int64_t width, std::int64_t height) noexcept
{
    if (width <= 0 || height <= 0)
        return false;
    return width > static_cast<std::int64_t>(ImageAllocationLimitMb) * 1024 * 1024 / 4 / height;
}

/// Throws FormatError "The image is too large: W*H pixels need more than 1024 MB" when ExceedsAllocationLimit.
void RequireAllocatable(std::int64_t width, std::int64_t height);

/// Throws FormatError when `bytes` is more than PictureMemoryLimit: "The picture is too large to read: what needs N MB
/// at once, more than the 128 MB a picture may take".
void RequireReadableAtOnce(std::uint64_t bytes, const Message& what);

/// How densely a kind of picture file can pack its pixels at best: the most pixels one byte of the file can give.
enum class PixelDensity : std::int64_t {
    /// JPEG: every 8 x 8 block of the picture costs at least one bit.
    Jpeg = 8 * 64,
    /// GIF: one 12-bit LZW code stands for at most 4096 pixels.
    Gif = 4096 * 8 / 12 + 1,
    /// PNG: deflate packs at most 1032 bytes into one, and a byte holds up to 8 pixels.
    Png = 1032 * 8,
    /// Run-length bitmaps: a run of 2 bytes gives at most 255 pixels; the skips some writers use are allowed for.
    RunLengthBitmap = 16384,
};

/// Throws FormatError when a picture of width x height pixels cannot come from a file of fileSize bytes of that kind:
/// its header claims more than the file can hold, so it is damaged or cut short. Decoding it would fill memory with
/// pixels the file never had.
void RequirePlausibleSize(std::int64_t width, std::int64_t height, std::uint64_t fileSize, PixelDensity density);

} // namespace marquetrix
