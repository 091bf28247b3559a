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

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

constexpr std::size_t TabWidth = 8;

void refuseBinary(std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos)
        throw FormatError("The text holds NUL bytes: it is a binary file, not text");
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
PictureLines prepare(const std::vector<std::string>& lines, TextEncoding encoding)
{
    PictureLines picture;
    for (const std::string& line : lines) {
        // Every GB18030 byte of a two- or four-byte character is above the tab, so the column is the byte count.
        picture.push_back(expandTabs(EncodeText(DecodeText(line, encoding))));
    }
    while (!picture.empty() && isBlank(picture.back()))
        picture.pop_back();
    return picture;
}

// The text's lines after dropping a UTF-8 byte-order mark, and its encoding.
std::vector<std::string> textLines(std::string_view bytes, TextEncoding& encoding)
{
    refuseBinary(bytes);
    encoding = ChooseEncoding(bytes);
    if (encoding == TextEncoding::Utf8 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return SplitLines(bytes);
}

constexpr char EmptyPicture[] = "The picture is empty: there is nothing to add";

std::string readTextFile(const std::string& path)
{
    const int fd = OpenRegularFile(path);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw IoError("Cannot read \"" + path + "\": " + std::strerror(error));
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > MaxCategoryFileSize) {
            ::close(fd);
            throw FormatError("\"" + path + "\" is larger than 1 GiB: too large for a category");
        }
    }
    ::close(fd);
    return bytes;
}

std::string categoryFile(const std::string& folder, std::int32_t group)
{
    if (FindCategory(group) == nullptr)
        throw FormatError("There is no category " + std::to_string(group));
    return CategoryFile(folder, group);
}

bool sameFile(const std::string& a, const std::string& b) noexcept
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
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
    const QString target = QString::fromStdString(to);
    const QString part = target + QStringLiteral(".part-%1").arg(::getpid());
    QDir(part).removeRecursively();
    if (!QDir().mkpath(part))
        return false;
    const QDir source(QString::fromStdString(from));
    bool ok = true;
    for (const QString& name : source.entryList(QDir::Files)) {
        if (name.startsWith(QLatin1String("tttt.tmp")) || name == QLatin1String("library.lock"))
            continue;
        if (!QFile::copy(source.filePath(name), part + QLatin1Char('/') + name)) {
            ok = false;
            break;
        }
        QFile::setPermissions(part + QLatin1Char('/') + name,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    if (ok && std::rename(part.toStdString().c_str(), to.c_str()) == 0)
        return true;
    QDir(part).removeRecursively();
    return isWritableFolder(to); // another start may have made it meanwhile
}

} // namespace

PictureLines PictureFromText(std::string_view bytes)
{
    TextEncoding encoding;
    const std::vector<std::string> lines = textLines(bytes, encoding);
    for (const std::string& line : lines) {
        if (line == PictureSeparator)
            throw FormatError("The text holds a separator line (" + std::string(PictureSeparator) +
                              "), which would split the picture; import it instead");
    }
    PictureLines picture = prepare(lines, encoding);
    if (picture.empty())
        throw FormatError(EmptyPicture);
    return picture;
}

std::vector<PictureLines> PicturesFromText(std::string_view bytes)
{
    TextEncoding encoding;
    const std::vector<std::string> lines = textLines(bytes, encoding);
    std::vector<PictureLines> pictures;
    std::vector<std::string> piece;
    auto close = [&] {
        PictureLines picture = prepare(piece, encoding);
        if (!picture.empty())
            pictures.push_back(std::move(picture));
        piece.clear();
    };
    for (const std::string& line : lines) {
        if (line == PictureSeparator)
            close();
        else
            piece.push_back(line);
    }
    close();
    if (pictures.empty())
        throw FormatError("The text holds no picture: it is empty or blank");
    return pictures;
}

AddedPictures AddPictureText(Catalogue& catalogue, const std::string& folder, std::int32_t group,
                             std::string_view bytes, const LibraryHooks& hooks)
{
    const std::string file = categoryFile(folder, group);
    const std::vector<PictureLines> pictures{PictureFromText(bytes)};
    return {AddPictures(catalogue, file, group, pictures, JoinPath(folder, "tttt.tmp"), hooks), 1};
}

AddedPictures ImportPictureText(Catalogue& catalogue, const std::string& folder, std::int32_t group,
                                std::string_view bytes, const LibraryHooks& hooks)
{
    const std::string file = categoryFile(folder, group);
    const std::vector<PictureLines> pictures = PicturesFromText(bytes);
    const auto count = static_cast<std::int32_t>(pictures.size());
    return {AddPictures(catalogue, file, group, pictures, JoinPath(folder, "tttt.tmp"), hooks), count};
}

AddedPictures AddPictureFile(Catalogue& catalogue, const std::string& folder, std::int32_t group,
                             const std::string& textFile, const LibraryHooks& hooks)
{
    const std::string bytes = readTextFile(textFile);
    try {
        return AddPictureText(catalogue, folder, group, bytes, hooks);
    } catch (const FormatError& error) {
        throw FormatError("\"" + textFile + "\": " + error.what());
    }
}

AddedPictures ImportPictureFile(Catalogue& catalogue, const std::string& folder, std::int32_t group,
                                const std::string& textFile, const LibraryHooks& hooks)
{
    const std::string bytes = readTextFile(textFile);
    try {
        return ImportPictureText(catalogue, folder, group, bytes, hooks);
    } catch (const FormatError& error) {
        throw FormatError("\"" + textFile + "\": " + error.what());
    }
}

std::int32_t ExportCategory(const std::string& categoryFile, const std::function<void(std::string_view)>& write)
{
    std::int32_t count = 0;
    ForEachPicture(categoryFile, [&](const std::vector<QString>& picture) {
        std::string text;
        if (count > 0) {
            text += PictureSeparator;
            text += '\n';
        }
        for (const QString& line : picture) {
            text += line.toStdString();
            text += '\n';
        }
        write(text);
        ++count;
    });
    return count;
}

std::int32_t ExportCategoryFile(const std::string& categoryFile, const std::string& out)
{
    if (sameFile(categoryFile, out))
        throw IoError("Cannot export to \"" + out + "\": it is the category file itself");
    RequireRegularFile(out);
    QSaveFile file(QString::fromStdString(out));
    if (!file.open(QIODevice::WriteOnly))
        throw IoError("Cannot create \"" + out + "\": " + file.errorString().toStdString());
    const std::int32_t count = ExportCategory(categoryFile, [&](std::string_view text) {
        if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            throw IoError("Cannot write \"" + out + "\": " + file.errorString().toStdString());
    });
    if (!file.commit())
        throw IoError("Cannot write \"" + out + "\": " + file.errorString().toStdString());
    return count;
}

void DeleteLibraryPicture(Catalogue& catalogue, const std::string& folder, std::int32_t group, std::int32_t n,
                          const LibraryHooks& hooks)
{
    const std::string file = categoryFile(folder, group);
    RecoverLibrary(catalogue, folder);
    const std::int32_t counted = catalogue.OpenCategory(group);
    if (counted == 0)
        throw FormatError("Category " + std::to_string(group) + " has no pictures: there is nothing to delete");
    if (n < 1 || n > counted)
        throw FormatError("Category " + std::to_string(group) + " has " + std::to_string(counted) +
                          (counted == 1 ? " picture" : " pictures") + ": there is no picture " + std::to_string(n));
    const std::int32_t inFile = CountPictures(file);
    if (n > inFile)
        throw FormatError("\"" + file + "\" holds only " + std::to_string(inFile) +
                          " pictures, fewer than the catalogue counts; rebuild the catalogue");
    DeletePicture(catalogue, file, group, n, JoinPath(folder, "tttt.tmp"), hooks);
}

std::string ChooseLibraryFolder(const std::string& programFolder, const std::string& userDataFolder)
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
    if (!QDir().mkpath(QString::fromStdString(userDataFolder)))
        return shipped;
    return copyLibrary(shipped, own) ? own : shipped;
}

} // namespace marquetrix
