#include "picture/PictureLimits.h"

#include "core/Error.h"

namespace marquetrix {

void RequireAllocatable(std::int64_t width, std::int64_t height)
{
    if (ExceedsAllocationLimit(width, height))
        throw FormatError("The image is too large: " + std::to_string(width) + "*" + std::to_string(height) +
                          " pixels need more than " + std::to_string(ImageAllocationLimitMb) + " MB");
}

void RequireReadableAtOnce(std::uint64_t bytes, const std::string& what)
{
    if (bytes <= PictureMemoryLimit)
        return;
    const std::uint64_t megabytes = (bytes + (1u << 20) - 1) >> 20;
    throw FormatError("The picture is too large to read: " + what + " needs " + std::to_string(megabytes) +
                      " MB at once, more than the " + std::to_string(PictureMemoryLimit >> 20) +
                      " MB a picture may take");
}

void RequirePlausibleSize(std::int64_t width, std::int64_t height, std::uint64_t fileSize, PixelDensity density)
{
    if (width <= 0 || height <= 0)
        return;
    const auto perByte = static_cast<std::uint64_t>(density);
    // Both sizes are below 2^32, so neither product overflows.
    const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixels / perByte <= fileSize)
        return;
    throw FormatError("The picture is damaged or cut short: its header claims " + std::to_string(width) + "*" +
                      std::to_string(height) + " pixels, more than its " + std::to_string(fileSize) +
                      " bytes can hold");
}

} // namespace marquetrix
