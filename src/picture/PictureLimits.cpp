/*
 * Turns the picture readers' limit checks into FormatErrors whose messages give the sizes
 * involved; each function returns quietly when the picture passes.
 */
#include "picture/PictureLimits.h"

#include "core/Error.h"

namespace marquetrix {

void RequireAllocatable(std::int64_t width, std::int64_t height)
{
    if (ExceedsAllocationLimit(width, height))
        throw FormatError(Message("The image is too large: %1*%2 pixels need more than %3 MB", width, height,
                                  ImageAllocationLimitMb));
}

void RequireReadableAtOnce(std::uint64_t bytes, const Message& what)
{
    if (bytes <= PictureMemoryLimit)
        return;
    // Rounds up to whole megabytes: 128 MB plus one byte is reported as 129 MB.
    const std::uint64_t megabytes = (bytes + (1u << 20) - 1) >> 20;
    throw FormatError(
        Message("The picture is too large to read: %1 needs %2 MB at once, more than the %3 MB a picture may take",
                what, megabytes, PictureMemoryLimit >> 20));
}

void RequirePlausibleSize(std::int64_t width, std::int64_t height, std::uint64_t fileSize, PixelDensity density)
{
    // Zero or negative sizes pass this check.
    if (width <= 0 || height <= 0)
        return;
    const auto perByte = static_cast<std::uint64_t>(density);
    // Both sizes are below 2^32, so neither product overflows.
    const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Integer division leaves some slack: at JPEG's 512 pixels per byte, a 1000-byte file passes
    // up to 512511 pixels.
    if (pixels / perByte <= fileSize)
        return;
    throw FormatError(Message("The picture is damaged or cut short: its header claims %1*%2 pixels, more than its %3 "
                              "bytes can hold",
                              width, height, fileSize));
}

} // namespace marquetrix
