#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

/// A FIGlet or TOIlet font file found in a font folder.
struct FigletFontFile {
    /// The file name without its .flf or .tlf ending: what --font takes.
    std::string Name;
    std::string Folder;
    std::string Path;
};

/// The endings a font file's name has, in the order a name is looked up with.
inline constexpr std::string_view FigletFontEndings[] = {".flf", ".tlf"};

/// Whether name can name a font: not empty, no folder separator, not "." or "..".
bool IsFigletFontName(std::string_view name) noexcept;

/// Every .flf and .tlf file in the folders, sorted by name; fonts of one name keep the folders' order. Folders
/// that do not exist or cannot be read are passed over.
std::vector<FigletFontFile> ListFigletFonts(const std::vector<std::string>& folders);

/// The file of the font called name (with or without its ending): the first folder that holds it wins, and within
/// a folder .flf before .tlf. Nothing when no folder holds it or the name is no font name.
std::optional<std::string> FindFigletFont(std::string_view name, const std::vector<std::string>& folders);

} // namespace marquetrix
