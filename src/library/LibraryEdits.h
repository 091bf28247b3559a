#pragma once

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

/// New text as one picture: decoded (UTF-8 when all of it is valid UTF-8 with a byte above 127, GB18030 otherwise;
/// a UTF-8 byte-order mark dropped), split by the line rule, tabs expanded to 8 columns, encoded as GB18030, trailing
/// blank lines dropped. Throws FormatError for text with NUL bytes (not text), for an empty or blank-only picture
/// and for a line that equals the separator line (it would split the picture). Text from the clipboard comes in as
/// its UTF-8 bytes.
PictureLines PictureFromText(std::string_view bytes);

/// New text as pictures for an import: when it holds separator lines, the pieces between them (and before the first
/// and after the last) are the pictures, blank pieces left out; otherwise the whole text is one picture. Each piece
/// is prepared as PictureFromText does. Throws FormatError for binary text or when no picture is left.
std::vector<PictureLines> PicturesFromText(std::string_view bytes);

/// Adds text (see PictureFromText) as the new last picture of category group in the library folder, file and
/// catalogue in one change. Throws FormatError for text that is no picture, IoError or DatabaseError when the change
/// fails (file and catalogue then stay as they were).
AddedPictures AddPictureText(Catalogue& catalogue, const std::string& folder, std::int32_t group,
                             std::string_view bytes, const LibraryHooks& hooks = {});

/// Adds the pictures of a text (see PicturesFromText) to the end of category group, in one change. Throws as
/// AddPictureText does.
AddedPictures ImportPictureText(Catalogue& catalogue, const std::string& folder, std::int32_t group,
                                std::string_view bytes, const LibraryHooks& hooks = {});

/// AddPictureText with the text of a file, which must be a regular file; messages name the file.
AddedPictures AddPictureFile(Catalogue& catalogue, const std::string& folder, std::int32_t group,
                             const std::string& textFile, const LibraryHooks& hooks = {});

/// ImportPictureText with the text of a file, which must be a regular file; messages name the file.
AddedPictures ImportPictureFile(Catalogue& catalogue, const std::string& folder, std::int32_t group,
                                const std::string& textFile, const LibraryHooks& hooks = {});

/// Writes every picture of a category file to write as UTF-8 text with LF line ends, a separator line between two
/// pictures. Gives the number of pictures. Throws IoError when the category file cannot be read.
std::int32_t ExportCategory(const std::string& categoryFile, const std::function<void(std::string_view)>& write);

/// The same into the file out, which is replaced in one step only when everything was written. Refuses an out that
/// is the category file itself. Throws IoError.
std::int32_t ExportCategoryFile(const std::string& categoryFile, const std::string& out);

/// Removes picture n of category group (its file in the library folder) from file and catalogue, as the gallery's
/// deletion does, but refuses (FormatError, nothing changed) a number beyond the last picture or an empty category.
void DeleteLibraryPicture(Catalogue& catalogue, const std::string& folder, std::int32_t group, std::int32_t n,
                          const LibraryHooks& hooks = {});

/// The library folder to use: programFolder/Data when that folder can be written (a build tree, a portable copy);
/// otherwise userDataFolder/Data, created on first use as a copy of programFolder/Data when it does not exist yet
/// (an existing folder is never overwritten). When the copy cannot be made, programFolder/Data (read only).
std::string ChooseLibraryFolder(const std::string& programFolder, const std::string& userDataFolder);

} // namespace marquetrix
