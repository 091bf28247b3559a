#include "library/LibraryEdits.h"

#include "core/Categories.h"
#include "core/Error.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "library/LibraryTransaction.h"
#include "text/CodePage.h"
#include "text/LineReader.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

constexpr std::size_t TabWidth = 8;

constexpr char BinaryText[] = "The text holds NUL bytes: it is a binary file, not text";
constexpr char EndOfFileByte = 26;

void refuseBinary(std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos)
        throw FormatError(BinaryText);
}

// The lines of a text to add: a line ends at CR LF, LF or a lone CR (text from other systems uses each).
std::vector<std::string> splitTextLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find_first_of("\r\n");
        lines.emplace_back(bytes.substr(0, end));
        if (end == std::string_view::npos)
            break;
        const std::size_t next =
            bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2 : end + 1;
        bytes.remove_prefix(next);
    }
    return lines;
}

std::string expandTabs(std::string_view line)
{
    std::string out;
    out.reserve(line.size());
    for (const char c : line) {
        if (c == '\t')
            out.append(TabWidth - out.size() % TabWidth, ' ');
        else
            out += c;
    }
    return out;
}

bool isBlank(std::string_view line) noexcept
{
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// The lines of text already decided to be in encoding, as stored bytes; trailing blank lines dropped.
// Each line is let go as soon as it is converted, so a large text is not held twice over.
PictureLines prepare(std::vector<std::string>&& lines, TextEncoding encoding)
{
    PictureLines picture;
    picture.reserve(lines.size());
    for (std::string& line : lines) {
        // Every GB18030 byte of a two- or four-byte character is above the tab, so the column is the byte count.
        const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
        picture.push_back(expandTabs(ascii ? line : EncodeText(DecodeText(line, encoding))));
        std::string().swap(line);
    }
    lines.clear();
    while (!picture.empty() && isBlank(picture.back()))
        picture.pop_back();
    return picture;
}

bool hasHighByte(std::string_view line) noexcept
{
    for (const char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

// The encoding of the whole text: UTF-8 when all of it is UTF-8 with a byte above 127, GB18030 when all of it is
// GB18030; a text that is neither mixes encodings or holds stray bytes and is refused, naming the first line that
// breaks the encoding most of its lines follow.
TextEncoding chooseTextEncoding(const std::vector<std::string>& lines, std::string_view bytes)
{
    const TextEncoding chosen = ChooseEncoding(bytes);
    if (chosen == TextEncoding::Utf8)
        return chosen;
    std::size_t utf8 = 0;
    std::size_t gb = 0;
    for (const std::string& line : lines) {
        if (!hasHighByte(line))
            continue;
        utf8 += IsValidUtf8(line) ? 1 : 0;
        gb += IsValidGb18030(line) ? 1 : 0;
    }
    const bool expectUtf8 = utf8 > gb;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const bool fits = expectUtf8 ? IsValidUtf8(lines[k]) : IsValidGb18030(lines[k]);
        if (!fits)
            throw FormatError("The text is not in one encoding: line " + std::to_string(k + 1) + " is not valid " +
                              (expectUtf8 ? "UTF-8" : "GB18030") + " as the other lines are");
    }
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
    const auto line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(mark), '\n');
    throw FormatError("The text holds a byte 26 (an end-of-file mark) in line " + std::to_string(line) +
                      ", which would cut the picture short: it is not plain text");
}

// The text's lines after dropping a UTF-8 byte-order mark, and its encoding. A first line that names an encoding
// (as an exported category file's does) decides it.
std::vector<std::string> textLines(std::string_view bytes, TextEncoding& encoding)
{
    refuseBinary(bytes);
    bytes = refuseEndMark(bytes);
    const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    std::vector<std::string> lines = splitTextLines(bom ? bytes.substr(3) : bytes);
    if (!lines.empty() && lines.front() != PictureSeparator) {
        if (const std::optional<TextEncoding> named = EncodingMarker(lines.front())) {
            encoding = *named;
            const bool utf8 = encoding == TextEncoding::Utf8;
            for (std::size_t k = 0; k < lines.size(); ++k) {
                if (!(utf8 ? IsValidUtf8(lines[k]) : IsValidGb18030(lines[k])))
                    throw FormatError("The text is not in one encoding: line " + std::to_string(k + 1) +
                                      " is not valid " + (utf8 ? "UTF-8" : "GB18030") + " as its first line says");
            }
            return lines;
        }
    }
    if (bom && IsValidUtf8(bytes)) {
        encoding = TextEncoding::Utf8;
        return lines;
    }
    encoding = chooseTextEncoding(lines, bytes);
    return lines;
}

constexpr char EmptyPicture[] = "The picture is empty: there is nothing to add";

// Reads text in pieces from read (which gives 0 at the end), stopping at the first NUL byte: a binary file is
// refused without reading the rest of it.
std::string readText(const std::function<std::size_t(char*, std::size_t)>& read, const std::string& name)
{
    std::string bytes;
    char buffer[1 << 16];
    while (const std::size_t got = read(buffer, sizeof buffer)) {
        if (std::memchr(buffer, '\0', got) != nullptr)
            throw FormatError(BinaryText);
        bytes.append(buffer, got);
        if (bytes.size() > MaxCategoryFileSize)
            throw FileRefused(TooLargeMessage(name, MaxCategoryFileSize));
    }
    return bytes;
}

std::string readTextFile(const std::string& path)
{
    RegularFileReader reader(path, MaxCategoryFileSize);
    return readText([&reader](char* buffer, std::size_t size) { return reader.read(buffer, size); }, path);
}

std::string categoryFile(const LibraryFolder& folder, std::int32_t group)
{
    if (FindCategory(group) == nullptr)
        throw FormatError("There is no category " + std::to_string(group));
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
        if (!QFile::copy(source.filePath(name), part + QLatin1Char('/') + name)) {
            ok = false;
            break;
        }
        QFile::setPermissions(part + QLatin1Char('/') + name,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    if (ok && std::rename(LocalPath(part).c_str(), to.c_str()) == 0)
        return true;
    QDir(part).removeRecursively();
    return isWritableFolder(to); // another start may have made it meanwhile
}

} // namespace

PictureLines PictureFromText(std::string_view bytes)
{
    TextEncoding encoding;
    std::vector<std::string> lines = textLines(bytes, encoding);
    for (const std::string& line : lines) {
        if (line == PictureSeparator)
            throw FormatError("The text holds a separator line (" + std::string(PictureSeparator) +
                              "), which would split the picture; import it instead");
    }
    PictureLines picture = prepare(std::move(lines), encoding);
    if (picture.empty())
        throw FormatError(EmptyPicture);
    return picture;
}

std::vector<PictureLines> PicturesFromText(std::string_view bytes)
{
    TextEncoding encoding;
    std::vector<std::string> lines = textLines(bytes, encoding);
    std::vector<PictureLines> pictures;
    std::vector<std::string> piece;
    auto close = [&] {
        PictureLines picture = prepare(std::move(piece), encoding);
        if (!picture.empty())
            pictures.push_back(std::move(picture));
        piece.clear();
    };
    // Text with separator lines is laid out as a category file: what stands before the first separator is its
    // header, which belongs to no picture.
    const bool layout = std::find(lines.begin(), lines.end(), PictureSeparator) != lines.end();
    bool inPicture = !layout;
    for (std::string& line : lines) {
        if (line == PictureSeparator) {
            if (inPicture)
                close();
            inPicture = true;
        } else if (inPicture) {
            piece.push_back(std::move(line));
        }
    }
    close();
    if (pictures.empty())
        throw FormatError("The text holds no picture: it is empty or blank");
    return pictures;
}

AddedPictures AddPictureText(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                             std::string_view bytes, const LibraryHooks& hooks)
{
    const std::vector<PictureLines> pictures{PictureFromText(bytes)};
    return {AddPictures(catalogue, folder, group, pictures, hooks), 1};
}

AddedPictures ImportPictureText(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                                std::string_view bytes, const LibraryHooks& hooks)
{
    const std::vector<PictureLines> pictures = PicturesFromText(bytes);
    const auto count = static_cast<std::int32_t>(pictures.size());
    return {AddPictures(catalogue, folder, group, pictures, hooks), count};
}

AddedPictures AddPictureFile(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                             const std::string& textFile, const LibraryHooks& hooks)
{
    try {
        // The text goes once it is a picture, before the change copies the category file.
        std::vector<PictureLines> pictures;
        {
            const std::string bytes = readTextFile(textFile);
            pictures.push_back(PictureFromText(bytes));
        }
        return {AddPictures(catalogue, folder, group, pictures, hooks), 1};
    } catch (const FormatError& error) {
        throw FormatError("\"" + textFile + "\": " + error.what());
    }
}

AddedPictures ImportPictureFile(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                                const std::string& textFile, const LibraryHooks& hooks)
{
    try {
        std::vector<PictureLines> pictures;
        {
            const std::string bytes = readTextFile(textFile);
            pictures = PicturesFromText(bytes);
        }
        const auto count = static_cast<std::int32_t>(pictures.size());
        return {AddPictures(catalogue, folder, group, pictures, hooks), count};
    } catch (const FormatError& error) {
        throw FormatError("\"" + textFile + "\": " + error.what());
    }
}

std::string ReadTextInput(int fd, const std::string& name)
{
    return readText(
        [fd, &name](char* buffer, std::size_t size) {
            for (;;) {
                const ssize_t got = ::read(fd, buffer, size);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    throw IoError("Cannot read " + name + ": " + std::strerror(errno));
                return static_cast<std::size_t>(got);
            }
        },
        name);
}

std::int32_t ExportCategory(const std::string& categoryFile, const std::function<void(std::string_view)>& write)
{
    std::int32_t count = 0;
    write(ExportHeader + std::string("\n"));
    ForEachPicture(categoryFile, [&](const std::vector<QString>& picture) {
        std::string text(PictureSeparator);
        text += '\n';
        for (const QString& line : picture) {
            text += line.toStdString();
            text += '\n';
        }
        write(text);
        ++count;
    });
    return count;
}

std::int32_t ExportCategoryFile(const LibraryFolder& folder, std::int32_t group, const std::string& out)
{
    const std::string file = categoryFile(folder, group);
    if (folder.holds(out))
        throw FileRefused("Cannot export to \"" + out + "\": it is a file of the library in \"" + folder.path() + "\"");
    RequireRegularFile(out);
    QSaveFile saved(DisplayPath(out));
    if (!saved.open(QIODevice::WriteOnly))
        throw IoError("Cannot create \"" + out + "\": " + saved.errorString().toStdString());
    const std::int32_t count = ExportCategory(file, [&](std::string_view text) {
        if (saved.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            throw IoError("Cannot write \"" + out + "\": " + saved.errorString().toStdString());
    });
    if (!saved.commit())
        throw IoError("Cannot write \"" + out + "\": " + saved.errorString().toStdString());
    return count;
}

std::string ChooseLibraryFolder(const std::string& programFolder, const std::string& userDataFolder,
                                const std::string& oldUserDataFolder)
{
    const std::string shipped = JoinPath(programFolder, "Data");
    struct stat shippedInfo {};
    const bool shippedExists = ::stat(shipped.c_str(), &shippedInfo) == 0 && S_ISDIR(shippedInfo.st_mode);
    if (!shippedExists || isWritableFolder(shipped) || userDataFolder.empty())
        return shipped;
    const std::string own = JoinPath(userDataFolder, "Data");
    struct stat info {};
    if (::stat(own.c_str(), &info) == 0)
        return own;
    if (!QDir().mkpath(DisplayPath(userDataFolder)))
        return shipped;
    if (!oldUserDataFolder.empty()) {
        // A library kept at the old place moves to the one user folder, with the pictures the user added.
        const std::string old = JoinPath(oldUserDataFolder, "Data");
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
