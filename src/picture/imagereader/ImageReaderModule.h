#pragma once

// A loadable module around the image reader, so that marquetrix-tool starts without the GUI library and loads it
// only for pictures that are not plain bitmaps. Plain C functions: nothing of C++ crosses the module's edge.

#include <cstddef>
#include <cstdint>

extern "C" {

struct MarquetrixImage;

/// The kinds of error the module reports, so that the tool throws the error the window would.
enum MarquetrixImageErrorKind : int {
    MarquetrixImageError = 1,
    /// A file that cannot be opened or read.
    MarquetrixImageIoError = 2,
    /// A file refused before it is read (a folder, a pipe, a device, a file too large).
    MarquetrixImageFileRefused = 3,
    /// A file that is no readable picture.
    MarquetrixImageFormatError = 4,
};

/// Reads an image file the caller's picture opener has opened, from its descriptor fd (from its start; the descriptor
/// stays the caller's, its place in the file moved), with the image reader of the window: path (the system's bytes)
/// names the file in messages and is never opened, kind is the kind the opener told by the first bytes ("TGA", ...;
/// empty when it knows none). Null with the message in error and its kind in errorKind when it cannot be read. The
/// picture is read at its own size whatever columns says.
using MarquetrixImageReadDescriptorFn = MarquetrixImage* (*)(int fd, const char* path, const char* kind,
                                                             std::int32_t columns, char* error, std::size_t errorSize,
                                                             int* errorKind);
/// Width and height of the decoded pixels; the full size is the picture's own, before any smaller scale.
using MarquetrixImageSizeFn = std::int32_t (*)(const MarquetrixImage* image);
/// 1 when the pixels' alpha bytes hold their opacity.
using MarquetrixImageHasAlphaFn = int (*)(const MarquetrixImage* image);
/// Row y from the top as 0xAARRGGBB values.
using MarquetrixImageRowFn = const std::uint32_t* (*)(const MarquetrixImage* image, std::int32_t y);
using MarquetrixImageCloseFn = void (*)(MarquetrixImage* image);

struct MarquetrixAnimation;

/// Opens an image file (its path in the system's bytes) for its frames one at a time; null with the message and its
/// kind as MarquetrixImageReadDescriptorFn gives them.
using MarquetrixAnimationOpenFn = MarquetrixAnimation* (*)(const char* path, char* error, std::size_t errorSize,
                                                           int* errorKind);
/// The frames the reader counts (1 for a still picture, 0 when unknown), or how often they are shown again after the
/// first time (0 once, -1 for ever).
using MarquetrixAnimationCountFn = std::int32_t (*)(const MarquetrixAnimation* animation);
/// The next frame, the whole canvas as shown, to be closed with MarquetrixImageCloseFn, and in delayMs how long it
/// shows; null after the last frame (errorKind 0) or when a frame cannot be decoded (the message and its kind).
using MarquetrixAnimationNextFn = MarquetrixImage* (*)(MarquetrixAnimation* animation, std::int32_t* delayMs,
                                                       char* error, std::size_t errorSize, int* errorKind);
using MarquetrixAnimationCloseFn = void (*)(MarquetrixAnimation* animation);
}

/// The module's file name beside the tool.
inline constexpr char ImageReaderModuleName[] = "marquetrix-imagereader.so";
