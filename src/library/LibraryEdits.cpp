#include "library/LibraryEdits.h"

#include "core/SystemIo.h"
#include "core/Categories.h"
#include "core/Error.h"
#include "core/InputReader.h"
#include "core/OutputFile.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "library/LibraryTransaction.h"
#include "text/CodePage.h"
#include "text/LineReader.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

constexpr std::size_t TabWidth = 8;

constexpr char EndOfFileByte = 26;

void refuseBinary(std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos)
        throw FormatError(Message("The text holds NUL bytes: it is a binary file, not text"));
}

// Hands each line of a text to line(view, number) in order; a line ends at CR LF, LF or a lone CR (text from other
// systems uses each). The lines are views into the text: none is copied.
template <class Line> void forEachLine(std::string_view bytes, Line&& line)
{
    std::size_t number = 0;
    while (!bytes.empty()) {
        const auto end = bytes.find_first_of("\r\n");
        line(bytes.substr(0, end), ++number);
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2 : end + 1);
    }
}

std::string_view firstLine(std::string_view bytes)
{
    return bytes.substr(0, bytes.find_first_of("\r\n"));
}

bool isBlank(std::string_view line) noexcept
{
    return line.find_first_not_of(' ') == std::string_view::npos;
}

bool hasHighByte(std::string_view line) noexcept
{
    for (const char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

// Builds one picture line by line as stored bytes (GB18030, tabs expanded, each line followed by LF), converting
// lines that come in UTF-8; trailing blank lines are dropped at the end.
class PictureBuilder {
public:
    explicit PictureBuilder(TextEncoding encoding) : m_encoding(encoding) {}

    void add(std::string_view line)
    {
        if (m_encoding == TextEncoding::Utf8 && hasHighByte(line)) {
            m_converted.clear();
            m_converter.convert(line, m_converted);
            line = m_converted;
        }
        // Every GB18030 byte of a two- or four-byte character is above the tab, so the column is the byte count.
        if (line.find('\t') == std::string_view::npos) {
            m_text.Lines += line;
        } else {
            std::size_t column = 0;
            for (const char c : line) {
                if (c == '\t') {
                    const std::size_t spaces = TabWidth - column % TabWidth;
                    m_text.Lines.append(spaces, ' ');
                    column += spaces;
                } else {
                    m_text.Lines += c;
                    ++column;
                }
            }
        }
        m_text.Lines += '\n';
        if (m_converted.capacity() > (1u << 20))
            std::string().swap(m_converted);
    }

    bool empty() const noexcept { return m_text.Lines.empty(); }

    PictureText finish()
    {
        std::string& lines = m_text.Lines;
        while (!lines.empty()) {
            // The last line stands between the LF before it (or the start) and the final LF.
            const std::size_t before = lines.size() >= 2 ? lines.rfind('\n', lines.size() - 2) : std::string::npos;
            const std::size_t from = before == std::string::npos ? 0 : before + 1;
            if (!isBlank(std::string_view(lines).substr(from, lines.size() - 1 - from)))
                break;
            lines.erase(from);
        }
        PictureText done = std::move(m_text);
        m_text = PictureText();
        return done;
    }

private:
    TextEncoding m_encoding;
    TextConverter m_converter{TextEncoding::Utf8, TextEncoding::Gb18030};
    std::string m_converted;
    PictureText m_text;
};

// The encoding of the whole text: UTF-8 when all of it is UTF-8 with a byte above 127, GB18030 when all of it is
// GB18030; a text that is neither mixes encodings or holds stray bytes and is refused, naming the first line that
// breaks the encoding most of its lines follow.
TextEncoding chooseTextEncoding(std::string_view bytes)
{
    const TextEncoding chosen = ChooseEncoding(bytes);
    if (chosen == TextEncoding::Utf8)
        return chosen;
    std::size_t utf8 = 0;
    std::size_t gb = 0;
    forEachLine(bytes, [&](std::string_view line, std::size_t) {
        if (!hasHighByte(line))
            return;
        utf8 += IsValidUtf8(line) ? 1 : 0;
        gb += IsValidGb18030(line) ? 1 : 0;
    });
    const bool expectUtf8 = utf8 > gb;
    std::size_t broken = 0;
    forEachLine(bytes, [&](std::string_view line, std::size_t number) {
        if (broken == 0 && !(expectUtf8 ? IsValidUtf8(line) : IsValidGb18030(line)))
            broken = number;
    });
    if (broken != 0)
        throw FormatError(Message("The text is not in one encoding: line %1 is not valid %2 as the other lines are",
                                  broken, expectUtf8 ? "UTF-8" : "GB18030"));
    return TextEncoding::Gb18030;
}

// A byte 26 ends the text for the line reader, so one inside the text would cut the picture short where it is
// stored; only a last byte 26 (an old end-of-file mark) is dropped.
std::string_view refuseEndMark(std::string_view bytes)
{
    const auto mark = bytes.find(EndOfFileByte);
    if (mark == std::string_view::npos)
        return bytes;
    if (mark + 1 == bytes.size())
        return bytes.substr(0, mark);
    std::size_t line = 1;
    forEachLine(bytes.substr(0, mark + 1), [&line](std::string_view, std::size_t number) { line = number; });
    throw FormatError(Message("The text holds a byte 26 (an end-of-file mark) in line %1, which would cut the "
                              "picture short: it is not plain text",
                              line));
}

// The text after dropping a UTF-8 byte-order mark and a last byte 26, and its encoding. A first line that names an
// encoding (as an exported category file's does) decides it.
std::string_view checkedText(std::string_view bytes, TextEncoding& encoding)
{
    refuseBinary(bytes);
    bytes = refuseEndMark(bytes);
    const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom)
        bytes.remove_prefix(3);
    const std::string_view first = firstLine(bytes);
    if (!bytes.empty() && first != PictureSeparator) {
        if (const std::optional<TextEncoding> named = EncodingMarker(first)) {
            encoding = *named;
            const bool utf8 = encoding == TextEncoding::Utf8;
            forEachLine(bytes, [utf8](std::string_view line, std::size_t number) {
                if (!(utf8 ? IsValidUtf8(line) : IsValidGb18030(line)))
                    throw FormatError(
                        Message("The text is not in one encoding: line %1 is not valid %2 as its first line says",
                                number, utf8 ? "UTF-8" : "GB18030"));
            });
            return bytes;
        }
    }
    if (bom && IsValidUtf8(bytes)) {
        encoding = TextEncoding::Utf8;
        return bytes;
    }
    encoding = chooseTextEncoding(bytes);
    return bytes;
}

PictureText pictureText(std::string_view bytes)
{
    TextEncoding encoding = TextEncoding::Gb18030;
    const std::string_view text = checkedText(bytes, encoding);
    PictureBuilder builder(encoding);
    forEachLine(text, [&builder](std::string_view line, std::size_t) {
        if (line == PictureSeparator)
            throw FormatError(
                Message("The text holds a separator line (%1), which would split the picture; import it instead",
                        std::string(PictureSeparator)));
        builder.add(line);
    });
    PictureText picture = builder.finish();
    if (picture.Lines.empty())
        throw FormatError(Message("The picture is empty: there is nothing to add"));
    return picture;
}

std::vector<PictureText> pictureTexts(std::string_view bytes)
{
    TextEncoding encoding = TextEncoding::Gb18030;
    const std::string_view text = checkedText(bytes, encoding);
    // Text with separator lines is laid out as a category file: what stands before the first separator is its
    // header, which belongs to no picture.
    bool layout = false;
    forEachLine(text, [&layout](std::string_view line, std::size_t) { layout = layout || line == PictureSeparator; });
    std::vector<PictureText> pictures;
    PictureBuilder builder(encoding);
    const auto close = [&] {
        PictureText picture = builder.finish();
        if (!picture.Lines.empty())
            pictures.push_back(std::move(picture));
    };
    bool inPicture = !layout;
    forEachLine(text, [&](std::string_view line, std::size_t) {
        if (line == PictureSeparator) {
            if (inPicture)
                close();
            inPicture = true;
        } else if (inPicture) {
            builder.add(line);
        }
    });
    close();
    if (pictures.empty())
        throw FormatError(Message("The text holds no picture: it is empty or blank"));
    return pictures;
}

PictureLines linesOf(const PictureText& picture)
{
    PictureLines lines;
    forEachLine(picture.Lines, [&lines](std::string_view line, std::size_t) { lines.emplace_back(line); });
    return lines;
}

// Reads text in pieces from read (which gives 0 at the end and refuses more than MaxCategoryFileSize bytes),
// stopping at the first NUL byte: a binary file is refused without reading the rest of it.
TextBytes readText(const std::function<std::size_t(char*, std::size_t)>& read, std::uint64_t sizeHint)
{
    constexpr std::size_t Piece = 1 << 16;
    TextBytes bytes(static_cast<std::size_t>(std::min<std::uint64_t>(sizeHint, MaxCategoryFileSize)) + Piece);
    for (;;) {
        char* into = bytes.room(Piece);
        const std::size_t got = read(into, Piece);
        if (got == 0)
            break;
        if (std::memchr(into, '\0', got) != nullptr)
            throw FormatError(Message("The text holds NUL bytes: it is a binary file, not text"));
        bytes.grew(got);
    }
    return bytes;
}

TextBytes readTextFile(const std::string& path)
{
    RegularFileReader reader(path, MaxCategoryFileSize);
    return readText([&reader](char* buffer, std::size_t size) { return reader.read(buffer, size); }, reader.size());
}

std::string categoryFile(const LibraryFolder& folder, std::int32_t group)
{
    if (FindCategory(group) == nullptr)
        throw FormatError(Message("There is no category %1", group));
    return folder.categoryFile(group);
}

bool isWritableFolder(const std::string& folder) noexcept
{
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(folder.c_str(), W_OK) == 0;
}

// Copies the regular files of from into a new folder to (which must not exist), through a folder of another name
// renamed at the end, so a copy cut short is never taken for the library.
bool copyLibrary(const std::string& from, const std::string& to)
{
    const QString target = DisplayPath(to);
    const QString part = target + QStringLiteral(".part-%1").arg(::getpid());
    QDir(part).removeRecursively();
    if (!QDir().mkpath(part))
        return false;
    const QDir source(DisplayPath(from));
    bool ok = true;
    for (const QString& name : source.entryList(QDir::Files)) {
        if (LibraryFolder::IsWorkingFile(name.toStdString()))
            continue;
        if (CopyFileBytes(LocalPath(source.filePath(name)), LocalPath(part + QLatin1Char('/') + name), 0644) != 0) {
            ok = false;
            break;
        }
    }
    if (ok && std::rename(LocalPath(part).c_str(), to.c_str()) == 0)
        return true;
    QDir(part).removeRecursively();
    return isWritableFolder(to); // another start may have made it meanwhile
}

} // namespace

TextBytes::TextBytes(std::size_t capacity)
{
    reserve(std::max<std::size_t>(capacity, 1));
}

TextBytes::~TextBytes()
{
    std::free(m_data);
}

TextBytes::TextBytes(TextBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0))
{
}

TextBytes& TextBytes::operator=(TextBytes&& other) noexcept
{
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void TextBytes::reserve(std::size_t capacity)
{
    // realloc moves a large block by remapping its pages, so the text is never held twice while it grows.
    char* grown = static_cast<char*>(std::realloc(m_data, capacity));
    if (grown == nullptr)
        throw std::bad_alloc();
    m_data = grown;
    m_capacity = capacity;
}

char* TextBytes::room(std::size_t size)
{
    if (m_capacity - m_size < size) {
        // Doubling, but never further than the most text the library takes and a piece beyond it.
        const std::size_t most = static_cast<std::size_t>(MaxCategoryFileSize) + size;
        reserve(std::max(m_size + size, std::min(m_capacity * 2, most)));
    }
    return m_data + m_size;
}

PictureLines PictureFromText(std::string_view bytes)
{
    return linesOf(pictureText(bytes));
}

std::vector<PictureLines> PicturesFromText(std::string_view bytes)
{
    std::vector<PictureLines> pictures;
    for (const PictureText& picture : pictureTexts(bytes))
        pictures.push_back(linesOf(picture));
    return pictures;
}

PictureText PictureTextFromText(std::string_view bytes)
{
    return pictureText(bytes);
}

std::vector<PictureText> PictureTextsFromText(std::string_view bytes)
{
    return pictureTexts(bytes);
}

AddedPictures AddPictureText(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                             std::string_view bytes, const LibraryHooks& hooks)
{
    const std::vector<PictureText> pictures{pictureText(bytes)};
    return {AddPictures(catalogue, folder, group, pictures, hooks), 1};
}

AddedPictures ImportPictureText(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                                std::string_view bytes, const LibraryHooks& hooks)
{
    const std::vector<PictureText> pictures = pictureTexts(bytes);
    const auto count = static_cast<std::int32_t>(pictures.size());
    return {AddPictures(catalogue, folder, group, pictures, hooks), count};
}

namespace {

// The pictures of a text file: the text goes once it is pictures, before the change copies the category file.
// Messages about the text name the file; what the change says afterwards names its own files.
std::vector<PictureText> picturesOfFile(const std::string& textFile, bool import)
{
    try {
        const TextBytes bytes = readTextFile(textFile);
        if (import)
            return pictureTexts(bytes.view());
        return {pictureText(bytes.view())};
    } catch (FormatError& error) {
        error.reword(Message("\"%1\": %2", textFile, error.message()), textFile);
        throw;
    }
}

} // namespace

AddedPictures AddPictureFile(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                             const std::string& textFile, const LibraryHooks& hooks)
{
    const std::vector<PictureText> pictures = picturesOfFile(textFile, false);
    return {AddPictures(catalogue, folder, group, pictures, hooks), 1};
}

AddedPictures ImportPictureFile(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                                const std::string& textFile, const LibraryHooks& hooks)
{
    const std::vector<PictureText> pictures = picturesOfFile(textFile, true);
    const auto count = static_cast<std::int32_t>(pictures.size());
    return {AddPictures(catalogue, folder, group, pictures, hooks), count};
}

TextBytes ReadTextInput(int fd, const std::string& name)
{
    // A file given as standard input can be sized first; a pipe grows the text as it comes.
    struct stat info {};
    const std::uint64_t hint = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0
                                   ? static_cast<std::uint64_t>(info.st_size)
                                   : 0;
    InputReader input(fd, MaxCategoryFileSize, name);
    return readText([&input](char* buffer, std::size_t size) { return input.read(buffer, size); }, hint);
}

std::int32_t ExportCategory(const std::string& categoryFile, const std::function<void(std::string_view)>& write,
                            const std::function<void(const std::string&)>& warn)
{
    // A file whose bytes break the encoding its first line names would come out as replacement characters.
    TextEncoding named = TextEncoding::Gb18030;
    if (const std::optional<std::int64_t> line = FirstLineBreakingNamedEncoding(categoryFile, &named))
        throw FormatError(Message("\"%1\": line %2 is not valid %3, the encoding its first line names; nothing was "
                                  "exported",
                                  categoryFile, *line, EncodingName(named)),
                          categoryFile);
    const TextEncoding encoding = CategoryFileEncoding(categoryFile);

    // Line by line in pieces, so even a picture of one huge line is never held whole.
    constexpr std::size_t Flush = 1 << 20;
    LineReader reader(categoryFile);
    TextConverter toUtf8(encoding, TextEncoding::Utf8);
    std::string text = ExportHeader + std::string("\n");
    std::int32_t count = 0;
    std::int64_t lines = 0;
    bool inPicture = false;
    bool lineStart = true;
    std::string_view part;
    bool lineEnds = false;
    while (reader.nextPart(part, lineEnds)) {
        if (lineStart && lineEnds && part == PictureSeparator) {
            text += PictureSeparator;
            text += '\n';
            inPicture = true;
            ++count;
        } else if (inPicture) {
            toUtf8.convert(part, text);
            if (lineEnds)
                toUtf8.convert("\n", text);
        }
        lines += lineEnds ? 1 : 0;
        lineStart = lineEnds;
        if (text.size() >= Flush) {
            write(text);
            text.clear();
        }
    }
    if (!text.empty())
        write(text);
    if (reader.stoppedAtEndMark() && warn)
        warn(EndMarkWarning(categoryFile, reader.lastLineTerminated() ? lines + 1 : lines));
    return count;
}

std::int32_t ExportCategoryFile(const LibraryFolder& folder, std::int32_t group, const std::string& out,
                                const std::function<void(const std::string&)>& warn)
{
    const std::string file = categoryFile(folder, group);
    if (folder.holds(out))
        throw FileRefused(Message("Cannot export to \"%1\": it is a file of the library in \"%2\"", out, folder.path()),
                          out);
    RequireRegularFile(out);
    OutputFile saved(out);
    const std::int32_t count = ExportCategory(
        file, [&saved](std::string_view text) { saved.write(text); }, warn);
    saved.commit();
    return count;
}

std::string ChooseLibraryFolder(const std::string& programFolder, const std::string& userDataFolder,
                                const std::string& oldUserDataFolder)
{
    const std::string shipped = JoinPath(programFolder, LibraryFolder::DataFolderName);
    struct stat shippedInfo {};
    const bool shippedExists = ::stat(shipped.c_str(), &shippedInfo) == 0 && S_ISDIR(shippedInfo.st_mode);
    if (!shippedExists || isWritableFolder(shipped) || userDataFolder.empty())
        return shipped;
    const std::string own = JoinPath(userDataFolder, LibraryFolder::DataFolderName);
    struct stat info {};
    if (::stat(own.c_str(), &info) == 0)
        return own;
    if (!QDir().mkpath(DisplayPath(userDataFolder)))
        return shipped;
    if (!oldUserDataFolder.empty()) {
        // A library kept at the old place moves to the one user folder, with the pictures the user added.
        const std::string old = JoinPath(oldUserDataFolder, LibraryFolder::DataFolderName);
        struct stat oldInfo {};
        if (::stat(old.c_str(), &oldInfo) == 0 && S_ISDIR(oldInfo.st_mode)) {
            if (std::rename(old.c_str(), own.c_str()) == 0) {
                ::rmdir(oldUserDataFolder.c_str());
                return own;
            }
            if (copyLibrary(old, own))
                return own;
        }
    }
    return copyLibrary(shipped, own) ? own : shipped;
}

std::string UserLibraryFolder(const std::string& programFolder, std::string_view dataHome, std::string_view home)
{
    return ChooseLibraryFolder(programFolder, UserDataFolderFor(dataHome, home), OldUserDataFolderFor(dataHome, home));
}

} // namespace marquetrix
