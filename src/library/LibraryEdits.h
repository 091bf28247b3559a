#pragma once

#include "library/LibraryFolder.h"
#include "library/LibraryTransaction.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

class Catalogue;

/// A picture's lines as the library stores them (GB18030 bytes, no line ends).
using PictureLines = std::vector<std::string>;

/// The first picture a change added and how many it added.
struct AddedPictures {
    std::int32_t First = 0;
    std::int32_t Count = 0;
};

/// New text as one picture: decoded (the encoding a first line names with "encoding=", otherwise UTF-8 when all of it
/// is valid UTF-8 with a byte above 127 and GB18030 when all of it is valid GB18030; a UTF-8 byte-order mark
/// dropped), split into lines at CR LF, LF or a lone CR, tabs expanded to 8 columns, encoded as GB18030, trailing
/// blank lines dropped. Throws FormatError for text with NUL bytes (binary), with a byte 26 before its last byte, in
/// no one encoding (naming the first line that breaks it), for an empty or blank-only picture and for a line that
/// equals the separator line (it would split the picture). Text from the clipboard comes in as its UTF-8 bytes.
PictureLines PictureFromText(std::string_view bytes);

/// The same picture as one block of bytes, as a change takes it (far smaller for a picture of many short lines).
PictureText PictureTextFromText(std::string_view bytes);

/// New text as pictures for an import: text with separator lines is laid out as a category file (an exported one
/// too), so what stands before the first separator is its header and is skipped, and the lines after each separator
/// are a picture, blank ones left out; text without separator lines is one picture. Each piece is prepared as
/// PictureFromText does. Throws FormatError as PictureFromText does or when no picture is left.
std::vector<PictureLines> PicturesFromText(std::string_view bytes);

/// The same pictures, each as one block of bytes.
std::vector<PictureText> PictureTextsFromText(std::string_view bytes);

/// Adds text (see PictureFromText) as the new last picture of category group in the library folder, file and
/// catalogue in one change. Throws FormatError for text that is no picture, IoError or DatabaseError when the change
/// fails (file and catalogue then stay as they were).
AddedPictures AddPictureText(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                             std::string_view bytes, const LibraryHooks& hooks = {});

/// Adds the pictures of a text (see PicturesFromText) to the end of category group, in one change. Throws as
/// AddPictureText does.
AddedPictures ImportPictureText(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                                std::string_view bytes, const LibraryHooks& hooks = {});

/// AddPictureText with the text of a file, which must be a regular file; messages name the file.
AddedPictures AddPictureFile(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                             const std::string& textFile, const LibraryHooks& hooks = {});

/// ImportPictureText with the text of a file, which must be a regular file; messages name the file.
AddedPictures ImportPictureFile(Catalogue& catalogue, const LibraryFolder& folder, std::int32_t group,
                                const std::string& textFile, const LibraryHooks& hooks = {});

/// Text read whole to be added: one block of bytes that grows in place, so reading never holds the text twice.
class TextBytes {
public:
    explicit TextBytes(std::size_t capacity);
    ~TextBytes();
    TextBytes(TextBytes&& other) noexcept;
    TextBytes& operator=(TextBytes&& other) noexcept;
    TextBytes(const TextBytes&) = delete;
    TextBytes& operator=(const TextBytes&) = delete;

    std::string_view view() const noexcept { return {m_data, m_size}; }
    std::size_t size() const noexcept { return m_size; }
    /// Room for size more bytes at the end; grew() then counts those written.
    char* room(std::size_t size);
    void grew(std::size_t size) noexcept { m_size += size; }

private:
    void reserve(std::size_t capacity);

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

/// Reads text to add from an open descriptor (standard input) in pieces: a NUL byte stops the reading at once
/// (FormatError: binary), more than MaxCategoryFileSize bytes is refused (FileRefused) as soon as the limit is
/// passed, before more is held. name is how messages call it.
TextBytes ReadTextInput(int fd, const std::string& name);

/// The first line of an exported category: a header that names its encoding, so an import reads it back exactly.
inline constexpr char ExportHeader[] = "Marquetrix category export encoding=UTF-8";

/// Writes every picture of a category file to write as UTF-8 text with LF line ends laid out as a category file:
/// ExportHeader, then a separator line before each picture; lines are read and written in pieces, so memory stays
/// bounded however large a picture is. Gives the number of pictures. Refuses (FormatError, before anything is
/// written) a file whose bytes break the encoding its first line names, naming the first such line. A byte 26 that
/// more text follows ends what is read; warn is told (EndMarkWarning). Throws IoError when the category file cannot
/// be read.
std::int32_t ExportCategory(const std::string& categoryFile, const std::function<void(std::string_view)>& write,
                            const std::function<void(const std::string&)>& warn = {});

/// The same for category group of the library into the file out, which is replaced in one step only when everything
/// was written. Refuses (FileRefused) an out that is any file or name of the library (LibraryFolder::holds). Throws
/// IoError.
std::int32_t ExportCategoryFile(const LibraryFolder& folder, std::int32_t group, const std::string& out,
                                const std::function<void(const std::string&)>& warn = {});

/// The library folder to use: programFolder/Data when that folder can be written (a build tree, a portable copy);
/// otherwise userDataFolder/Data. When that does not exist yet, a library found at oldUserDataFolder/Data (where
/// older versions kept it) is moved there; otherwise it is made as a copy of programFolder/Data (an existing folder
/// is never overwritten). When neither can be made, programFolder/Data (read only).
std::string ChooseLibraryFolder(const std::string& programFolder, const std::string& userDataFolder,
                                const std::string& oldUserDataFolder = {});

/// ChooseLibraryFolder with the user's own folder (UserDataFolderFor: $XDG_DATA_HOME or ~/.local/share, then
/// "marquetrix") and the old capitalised "Marquetrix" beside it as the place to move a library from. The caller
/// passes the two variables of its environment (empty when unset).
std::string UserLibraryFolder(const std::string& programFolder, std::string_view dataHome, std::string_view home);

} // namespace marquetrix
