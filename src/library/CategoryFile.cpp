#include "library/CategoryFile.h"

#include "core/Error.h"
#include "text/LineReader.h"

#include <limits>

namespace marquetrix {

namespace {

bool isSeparator(std::string_view line) noexcept
{
    return line == PictureSeparator;
}

} // namespace

void ExtractPicture(const std::string& path, std::int32_t n, const std::function<void(std::string_view)>& yield)
{
    LineReader reader(path);
    if (n < 1 || reader.skipPast(PictureSeparator, n) < n)
        return;
    std::string_view line;
    while (reader.next(line) && !isSeparator(line))
        yield(line);
}

std::vector<std::string> ExtractPictureLines(const std::string& path, std::int32_t n)
{
    std::vector<std::string> lines;
    ExtractPicture(path, n, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::int32_t CountPictures(const std::string& path)
{
    LineReader reader(path);
    const std::int64_t count = reader.skipPast(PictureSeparator, std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(count);
}

TextEncoding ExtractPictureAndEncoding(const std::string& path, std::int32_t n,
                                       const std::function<void(std::string_view)>& yield)
{
    LineReader reader(path);
    reader.checkEncoding();
    if (n >= 1 && reader.skipPast(PictureSeparator, n) == n) {
        std::string_view line;
        while (reader.next(line) && !isSeparator(line))
            yield(line);
    }
    reader.skipToEnd();
    return reader.encoding();
}

void ForEachPicture(const std::string& path, const std::function<void(const std::vector<QString>&)>& yield)
{
    TextEncoding encoding;
    {
        LineReader reader(path);
        reader.checkEncoding();
        reader.skipToEnd();
        encoding = reader.encoding();
    }
    LineReader reader(path);
    std::vector<QString> picture;
    bool inPicture = false;
    std::string_view line;
    while (reader.next(line)) {
        if (isSeparator(line)) {
            if (inPicture)
                yield(picture);
            picture.clear();
            inPicture = true;
        } else if (inPicture) {
            picture.push_back(DecodeText(line, encoding));
        }
    }
    if (inPicture)
        yield(picture);
}

} // namespace marquetrix
