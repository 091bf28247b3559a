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
// What it takes to decide a token: the key, the longest name ("GB18030") and the byte after it.
constexpr std::size_t MarkerSpan = MarkerKey.size() + 7 + 1;

// Looks for the encoding token in a first line handed over in pieces, so a first line of any length is searched
// without being held whole. The first token that names an encoding decides, as in a line read whole.
class MarkerScan {
public:
    void feed(std::string_view part)
    {
        if (m_found)
            return;
        m_text.append(part);
        scan(false);
        // Keep what a token still to be decided needs, and the byte before it.
        const std::size_t keepFrom = m_next > 0 ? m_next - 1 : 0;
        if (keepFrom > 0) {
            m_text.erase(0, keepFrom);
            m_next -= keepFrom;
            m_dropped += keepFrom;
        }
    }

    std::optional<TextEncoding> finish()
    {
        if (!m_found)
            scan(true);
        return m_found;
    }

private:
    void scan(bool lineEnded)
    {
        while (!m_found) {
            const std::size_t at = m_text.find(MarkerKey, m_next);
            if (at == std::string::npos) {
                if (m_text.size() >= MarkerKey.size())
                    m_next = std::max(m_next, m_text.size() - MarkerKey.size() + 1);
                return;
            }
            if (!lineEnded && at + MarkerSpan > m_text.size()) {
                m_next = at;
                return;
            }
            m_next = at + 1;
            if (m_dropped + at != 0 && m_text[at - 1] != ' ' && m_text[at - 1] != '\t')
                continue;
            std::string_view value = std::string_view(m_text).substr(at + MarkerKey.size());
            value = value.substr(0, value.find_first_of(" \t"));
            if (value == "UTF-8")
                m_found = TextEncoding::Utf8;
            else if (value == "GB18030")
                m_found = TextEncoding::Gb18030;
        }
    }

    std::string m_text;
    std::size_t m_next = 0;      // where the search goes on in m_text
    std::uint64_t m_dropped = 0; // bytes of the line before m_text
    std::optional<TextEncoding> m_found;
};

// Reads the first line in pieces: gives how many separators it passed (0 or 1) and the encoding it names.
std::int64_t readFirstLine(LineReader& reader, std::optional<TextEncoding>& named)
{
    std::string_view part;
    bool lineEnds = false;
    if (!reader.nextPart(part, lineEnds))
        return 0;
    if (lineEnds && isSeparator(part))
        return 1;
    MarkerScan scan;
    scan.feed(part);
    while (!lineEnds && reader.nextPart(part, lineEnds))
        scan.feed(part);
    named = scan.finish();
    return 0;
}

// Reads every line of a file in pieces and hands each line's pieces to part; lineDone(number) runs after each line
// and stops the reading when it gives false.
void forEachLinePart(LineReader& reader, const std::function<void(std::string_view)>& part,
                     const std::function<bool(std::int64_t)>& lineDone)
{
    std::int64_t number = 0;
    std::string_view piece;
    bool lineEnds = false;
    while (reader.nextPart(piece, lineEnds)) {
        part(piece);
        if (lineEnds && !lineDone(++number))
            return;
    }
}

} // namespace

std::optional<TextEncoding> EncodingMarker(std::string_view firstLine) noexcept
{
    MarkerScan scan;
    scan.feed(firstLine);
    return scan.finish();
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

std::optional<std::int64_t> FirstLineBreakingNamedEncoding(const std::string& path, TextEncoding* named)
{
    std::optional<TextEncoding> marker;
    {
        LineReader reader(path);
        readFirstLine(reader, marker);
    }
    if (!marker)
        return std::nullopt;
    if (named != nullptr)
        *named = *marker;
    LineReader reader(path);
    EncodingCheck check(*marker);
    std::optional<std::int64_t> broken;
    forEachLinePart(
        reader, [&check](std::string_view part) { check.feed(part); },
        [&](std::int64_t line) {
            if (!check.valid()) {
                broken = line;
                return false;
            }
            check.restart();
            return true;
        });
    return broken;
}

const char* EncodingName(TextEncoding encoding) noexcept
{
    return encoding == TextEncoding::Utf8 ? "UTF-8" : "GB18030";
}

std::optional<std::int64_t> EndMarkLine(const std::string& path)
{
    LineReader reader(path);
    std::int64_t lines = 0;
    forEachLinePart(
        reader, [](std::string_view) {},
        [&lines](std::int64_t number) {
            lines = number;
            return true;
        });
    if (!reader.stoppedAtEndMark())
        return std::nullopt;
    // The byte stands in the last line read when that line ended at it, otherwise at the start of the next.
    return reader.lastLineTerminated() ? lines + 1 : lines;
}

std::string EndMarkWarning(const std::string& path, std::int64_t line)
{
    return "\"" + path + "\" holds a byte 26 (an end-of-file mark) in line " + std::to_string(line) +
           " with more text after it: only the pictures before it are read";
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

void ExtractPictureParts(const std::string& path, std::int32_t n,
                         const std::function<void(std::string_view part, bool lineEnds)>& yield)
{
    LineReader reader(path);
    if (n < 1 || reader.skipPast(PictureSeparator, n) < n)
        return;
    std::string_view part;
    bool lineEnds = false;
    bool lineStart = true;
    while (reader.nextPart(part, lineEnds)) {
        // A separator line is short enough to come whole.
        if (lineStart && lineEnds && isSeparator(part))
            return;
        yield(part, lineEnds);
        lineStart = lineEnds;
    }
}

std::vector<std::string> ExtractPictureLines(const std::string& path, std::int32_t n)
{
    std::vector<std::string> lines;
    ExtractPicture(path, n, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::int32_t CountPictures(const std::string& path, bool* cut)
{
    LineReader reader(path);
    const std::int64_t count = reader.skipPast(PictureSeparator, std::numeric_limits<std::int32_t>::max());
    if (cut != nullptr)
        *cut = reader.stoppedAtEndMark();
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
