/*
 * Wraps the image reader module's C functions so that the tool reads pictures through the same
 * PixelSource interface as the window. Each function is fetched by name from the module through
 * LoadedFunction. Every read passes an error buffer and a kind code, and when a read returns null,
 * throwReaderError turns that pair into the matching exception. ModuleImage keeps the handle of
 * one decoded image with the functions it needs, and closes it when destroyed. ModuleAnimation
 * keeps an open animation handle and wraps each frame it yields in a ModuleImage through that
 * class's private constructor.
 */
#include "tool/ModuleImage.h"

#include "core/Error.h"
#include "tool/ToolCommand.h"

#include <memory>
#include <string>
#include <string_view>

namespace marquetrix {

namespace {

// A function of the image reader module, loaded once through the tool's one loader.
template <typename Fn> Fn readerFunction(const char* name)
{
    // Fn must be the exact pointer type of the named function, because calling through a
    // mismatched type is undefined behaviour.
    return reinterpret_cast<Fn>(LoadedFunction(ImageReaderModuleName, name));
}

// Throws the error the window would throw for the same file; the reader's words name the file already.
[[noreturn]] void throwReaderError(int kind, const char* error, const std::string& path)
{
    const Message said = Message::Plain(error);
    switch (kind) {
    case MarquetrixImageFileRefused:
        throw FileRefused(said, path);
    case MarquetrixImageIoError:
        throw IoError(said, path);
    case MarquetrixImageFormatError:
        throw FormatError(said, path);
    // MarquetrixImageError, and any kind code not listed above, falls here as a plain Error.
    default:
        throw Error(said, path);
    }
}

} // namespace

ModuleImage::ModuleImage(const PictureFile& file, std::int32_t columns)
{
    const auto read = readerFunction<MarquetrixImageReadDescriptorFn>("marquetrix_image_read_descriptor");
    char error[1024] = {};
    // Starts at the generic kind, so a reader that returns null without setting kind still leads
    // to a plain Error.
    int kind = MarquetrixImageError;
    MarquetrixImage* image =
        read(file.Descriptor(), file.Path().c_str(), file.Kind().c_str(), columns, error, sizeof error, &kind);
    if (image == nullptr)
        throwReaderError(kind, error, file.Path());
    // Reached only with a non-null image, so bind never queries a null handle.
    bind(image);
}

ModuleImage::ModuleImage(MarquetrixImage* image)
{
    bind(image);
}

void ModuleImage::bind(MarquetrixImage* image)
{
    m_close = readerFunction<MarquetrixImageCloseFn>("marquetrix_image_close");
    m_image = image;
    m_width = readerFunction<MarquetrixImageSizeFn>("marquetrix_image_width");
    m_height = readerFunction<MarquetrixImageSizeFn>("marquetrix_image_height");
    m_row = readerFunction<MarquetrixImageRowFn>("marquetrix_image_row");
    // Full size, full height and alpha are asked for once and stored. Width, height and rows are
    // asked for on every call through the stored pointers, since the pixels may be a scaled-down
    // decode (see columns).
    m_fullWidth = readerFunction<MarquetrixImageSizeFn>("marquetrix_image_full_width")(image);
    m_fullHeight = readerFunction<MarquetrixImageSizeFn>("marquetrix_image_full_height")(image);
    m_alpha = readerFunction<MarquetrixImageHasAlphaFn>("marquetrix_image_has_alpha")(image) != 0;
}

ModuleAnimation::ModuleAnimation(const std::string& path)
{
    const auto open = readerFunction<MarquetrixAnimationOpenFn>("marquetrix_animation_open");
    char error[1024] = {};
    int kind = MarquetrixImageError;
    m_animation = open(path.c_str(), error, sizeof error, &kind);
    if (m_animation == nullptr)
        throwReaderError(kind, error, path);
    m_frames = readerFunction<MarquetrixAnimationCountFn>("marquetrix_animation_frames")(m_animation);
    m_loops = readerFunction<MarquetrixAnimationCountFn>("marquetrix_animation_loops")(m_animation);
}

ModuleAnimation::~ModuleAnimation()
{
    if (m_animation != nullptr)
        readerFunction<MarquetrixAnimationCloseFn>("marquetrix_animation_close")(m_animation);
}

std::unique_ptr<PixelSource> ModuleAnimation::Next(std::int32_t& delayMs)
{
    char error[1024] = {};
    // Unlike the constructors, kind starts at 0, meaning no error: a null frame with kind 0 is the
    // normal end of the frames, and any other kind throws. No path is given because the reader's
    // words already name the file.
    int kind = 0;
    MarquetrixImage* frame = readerFunction<MarquetrixAnimationNextFn>("marquetrix_animation_next")(
        m_animation, &delayMs, error, sizeof error, &kind);
    if (frame == nullptr) {
        if (kind != 0)
            throwReaderError(kind, error, std::string());
        return nullptr;
    }
    // The new ModuleImage owns the frame and releases it with marquetrix_image_close when
    // destroyed.
    return std::unique_ptr<PixelSource>(new ModuleImage(frame));
}

void RefuseReplacingPicture(const std::string& outPath, const char* what)
{
    const std::string kind = PictureKind(outPath);
    if (!kind.empty()) {
        // "an SVG", "an MNG": a name in capitals is read letter by letter.
        const bool capitals = kind.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
        const bool vowel = std::string_view(capitals ? "AEFHILMNORSX" : "AEIOU").find(kind[0]) != std::string::npos;
        throw FileRefused("\"" + outPath + "\" holds " + (vowel ? "an " : "a ") + kind + " picture, which the " + what +
                          " would replace; choose another file for the " + what);
    }
}

PicturePixels DecodeWithModule(const PictureFile& file, std::int32_t columns)
{
    auto image = std::make_unique<ModuleImage>(file, columns);
    // Both sizes are read before image is moved into the result.
    const std::int32_t fullWidth = image->FullWidth();
    const std::int32_t fullHeight = image->FullHeight();
    return {std::move(image), fullWidth, fullHeight};
}

} // namespace marquetrix
