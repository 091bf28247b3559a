/*
 * Exports plain C entry points that read a still picture from a descriptor, or step through an
 * animation's frames, and hand each result out behind an opaque pointer that the caller frees with
 * the matching close function. Every call that can fail runs inside guarded, which turns a C++
 * exception into a null result, a message copied into the caller's buffer and an error kind, so no
 * exception reaches the loading tool. The accessors read the wrapped picture directly and check
 * neither their pointer nor the row index.
 */
#include "picture/imagereader/ImageReaderModule.h"

#include "core/Error.h"
#include "picture/ImageFile.h"
#include "picture/PictureOpener.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

#include <fcntl.h>

// Completes the type that the header declares only by name, so callers hold nothing but a pointer
// to it.
struct MarquetrixImage {
    marquetrix::PicturePixels picture;
};

struct MarquetrixAnimation {
    marquetrix::ImageFrames frames;
};

namespace {
// Copies at most errorSize - 1 bytes and always ends the buffer with a NUL. With errorSize 4,
// "Cannot read" becomes "Can". A size of zero leaves the buffer untouched.
void copyMessage(const char* message, char* error, std::size_t errorSize)
{
    if (errorSize == 0)
        return;
    std::strncpy(error, message, errorSize - 1);
    error[errorSize - 1] = '\0';
}

// Runs `read`, giving its result, or null with the error's message and kind.
template <typename Read> auto guarded(Read read, char* error, std::size_t errorSize, int* errorKind) -> decltype(read())
{
    // An exception outside the three marquetrix kinds keeps this generic kind. The handlers are
    // tried in order, and the first one that matches decides the kind.
    int kind = MarquetrixImageError;
    try {
        return read();
    } catch (const marquetrix::FileRefused& e) {
        kind = MarquetrixImageFileRefused;
        copyMessage(e.what(), error, errorSize);
    } catch (const marquetrix::IoError& e) {
        kind = MarquetrixImageIoError;
        copyMessage(e.what(), error, errorSize);
    } catch (const marquetrix::FormatError& e) {
        kind = MarquetrixImageFormatError;
        copyMessage(e.what(), error, errorSize);
    } catch (const std::exception& e) {
        copyMessage(e.what(), error, errorSize);
    } catch (...) {
        copyMessage("Unknown error", error, errorSize);
    }
    // errorKind is written only on failure, so a successful read leaves it as the caller set it.
    if (errorKind != nullptr)
        *errorKind = kind;
    return nullptr;
}
} // namespace

extern "C" {

// Default visibility exports the symbol from the module, so that the tool can look it up by name.
__attribute__((visibility("default"))) MarquetrixImage*
marquetrix_image_read_descriptor(int fd, const char* path, const char* kind, std::int32_t columns, char* error,
                                 std::size_t errorSize, int* errorKind)
{
    return guarded(
        [&] {
            // A descriptor of its own for the same opening: the caller's stays open when this one is closed.
            const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            // A failed duplicate is reported as an I/O error that names the path and gives the
            // system's reason from errno.
            if (own < 0) {
                throw marquetrix::IoError(
                    marquetrix::Message("Cannot read \"%1\": %2", path, marquetrix::SystemReason(errno)), path);
            }
            // The duplicate shares its file position with fd, which is why reading moves the
            // caller's place too. A null kind is passed on as an empty one.
            const marquetrix::PictureFile file(own, path, std::string(), kind != nullptr ? kind : "");
            return new MarquetrixImage{marquetrix::DecodeWithImageReader(file, columns)};
        },
        error, errorSize, errorKind);
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_width(const MarquetrixImage* image)
{
    return image->picture.Pixels->Width();
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_height(const MarquetrixImage* image)
{
    return image->picture.Pixels->Height();
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_full_width(const MarquetrixImage* image)
{
    return image->picture.FullWidth;
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_full_height(const MarquetrixImage* image)
{
    return image->picture.FullHeight;
}

__attribute__((visibility("default"))) int marquetrix_image_has_alpha(const MarquetrixImage* image)
{
    return image->picture.Pixels->HasAlpha() ? 1 : 0;
}

// The pointer comes straight from the pixel source, and y is passed on here without any range
// check.
__attribute__((visibility("default"))) const std::uint32_t* marquetrix_image_row(const MarquetrixImage* image,
                                                                                 std::int32_t y)
{
    return image->picture.Pixels->Row(y);
}

// Accepts null, since deleting a null pointer does nothing.
__attribute__((visibility("default"))) void marquetrix_image_close(MarquetrixImage* image)
{
    delete image;
}

__attribute__((visibility("default"))) MarquetrixAnimation*
marquetrix_animation_open(const char* path, char* error, std::size_t errorSize, int* errorKind)
{
    return guarded([&] { return new MarquetrixAnimation{marquetrix::ImageFrames(path)}; }, error, errorSize, errorKind);
}

__attribute__((visibility("default"))) std::int32_t marquetrix_animation_frames(const MarquetrixAnimation* animation)
{
    return animation->frames.FrameCount();
}

__attribute__((visibility("default"))) std::int32_t marquetrix_animation_loops(const MarquetrixAnimation* animation)
{
    return animation->frames.LoopCount();
}

__attribute__((visibility("default"))) MarquetrixImage* marquetrix_animation_next(MarquetrixAnimation* animation,
                                                                                  std::int32_t* delayMs, char* error,
                                                                                  std::size_t errorSize, int* errorKind)
{
    // Cleared first because guarded sets errorKind only on failure. A null result with kind 0 then
    // means the frames have ended, not that decoding failed.
    if (errorKind != nullptr)
        *errorKind = 0;
    return guarded(
        [&]() -> MarquetrixImage* {
            QImage frame;
            std::int32_t delay = 0;
            // A false result means there is no further frame, and the lambda returns null without
            // touching delayMs.
            if (!animation->frames.Next(frame, delay))
                return nullptr;
            if (delayMs != nullptr)
                *delayMs = delay;
            // The frame's own width and height fill the picture's size fields beside its pixel
            // source.
            const std::int32_t w = frame.width();
            const std::int32_t h = frame.height();
            return new MarquetrixImage{{std::make_unique<marquetrix::ImagePixelSource>(frame), w, h}};
        },
        error, errorSize, errorKind);
}

__attribute__((visibility("default"))) void marquetrix_animation_close(MarquetrixAnimation* animation)
{
    delete animation;
}
}
