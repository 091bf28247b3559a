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

constexpr std::string_view MarkerKey = "encoding=";

// Reads the first line: gives how many separators it passed (0 or 1) and the encoding it names.
std::int64_t readFirstLine(LineReader& reader, std::optional<TextEncoding>& named)
{
    std::string_view line;
    if (!reader.next(line))
        return 0;
    if (isSeparator(line))
        return 1;
    named = EncodingMarker(line);
    return 0;
}

} // namespace

std::optional<TextEncoding> EncodingMarker(std::string_view firstLine) noexcept
{
    for (std::size_t at = firstLine.find(MarkerKey); at != std::string_view::npos;
         at = firstLine.find(MarkerKey, at + 1)) {
        if (at != 0 && firstLine[at - 1] != ' ' && firstLine[at - 1] != '\t')
            continue;
        std::string_view value = firstLine.substr(at + MarkerKey.size());
        value = value.substr(0, value.find_first_of(" \t"));
        if (value == "UTF-8")
            return TextEncoding::Utf8;
        if (value == "GB18030")
            return TextEncoding::Gb18030;
    }
    return std::nullopt;
}

std::string EncodingMarkerLine(TextEncoding encoding)
{
    return std::string("Marquetrix category file ") + std::string(MarkerKey) +
           (encoding == TextEncoding::Utf8 ? "UTF-8" : "GB18030");
}

TextEncoding CategoryFileEncoding(const std::string& path, bool* named)
{
    LineReader reader(path);
    reader.checkEncoding();
    std::optional<TextEncoding> marker;
    readFirstLine(reader, marker);
    if (named != nullptr)
        *named = marker.has_value();
    if (marker)
        return *marker;
    reader.skipToEnd();
    return reader.encoding();
}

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
    std::optional<TextEncoding> named;
    const std::int64_t passed = readFirstLine(reader, named);
    if (named)
        reader.stopCheckingEncoding(); // the first line decides: the bytes need no look
    if (n >= 1 && (passed == n || reader.skipPast(PictureSeparator, n - passed) == n - passed)) {
        std::string_view line;
        while (reader.next(line) && !isSeparator(line))
            yield(line);
    }
    if (named)
        return *named;
    reader.skipToEnd();
    return reader.encoding();
}

void ForEachPicture(const std::string& path, const std::function<void(const std::vector<QString>&)>& yield)
{
    const TextEncoding encoding = CategoryFileEncoding(path);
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
