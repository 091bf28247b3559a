/*
 * Works out which folders hold FIGlet and TOIlet fonts, lists the font files in them and finds one
 * font by name. FigletFontFoldersFor builds the folder list that the other two functions take: a
 * user folder under the data home first, when one can be derived, then the system folder. Both
 * ListFigletFonts and FindFigletFont use fontName to recognise the endings in FigletFontEndings,
 * and isFile to test paths without throwing.
 */
#include "banner/FigletFontFolders.h"

#include "core/Paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace marquetrix {

namespace {

namespace fs = std::filesystem;

/// The name without a font ending, or nothing when the file name has none.
std::optional<std::string> fontName(const std::string& fileName)
{
    for (const std::string_view ending : FigletFontEndings) {
        // The strict size test keeps a file named only ".flf" from counting as a font with an
        // empty name.
        if (fileName.size() > ending.size() && fileName.ends_with(ending))
            return fileName.substr(0, fileName.size() - ending.size());
    }
    return std::nullopt;
}

bool isFile(const fs::path& path)
{
    // With the error_code overload, a missing or unreadable path yields false instead of throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

std::vector<std::string> FigletFontFoldersFor(std::string_view dataHome, std::string_view home)
{
    std::string data;
    // Only an absolute data home is used; otherwise home/.local/share stands in, and with neither
    // only the system folder is returned.
    if (dataHome.starts_with('/'))
        data = dataHome;
    else if (!home.empty())
        data = std::string(home) + "/.local/share";
    std::vector<std::string> folders;
    if (!data.empty())
        folders.push_back(JoinPath(data, "marquetrix/fonts"));
    folders.emplace_back("/usr/share/figlet");
    return folders;
}

bool IsFigletFontName(std::string_view name) noexcept
{
    // Rejecting '/' and NUL keeps the joined path inside the folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::vector<FigletFontFile> ListFigletFonts(const std::vector<std::string>& folders)
{
    std::vector<FigletFontFile> fonts;
    for (const std::string& folder : folders) {
        std::error_code error;
        fs::directory_iterator entries(folder, error);
        if (error)
            continue;
        std::vector<FigletFontFile> found;
        for (const fs::directory_entry& entry : entries) {
            const std::string fileName = entry.path().filename().string();
            const std::optional<std::string> name = fontName(fileName);
            if (name && isFile(entry.path()))
                found.push_back({*name, folder, entry.path().string()});
        }
        // Sorting by path makes each folder's order independent of directory iteration, and the
        // stable sort by name below then keeps earlier folders first among equal names.
        std::sort(found.begin(), found.end(),
                  [](const FigletFontFile& a, const FigletFontFile& b) { return a.Path < b.Path; });
        fonts.insert(fonts.end(), found.begin(), found.end());
    }
    std::stable_sort(fonts.begin(), fonts.end(),
                     [](const FigletFontFile& a, const FigletFontFile& b) { return a.Name < b.Name; });
    return fonts;
}

std::optional<std::string> FindFigletFont(std::string_view name, const std::vector<std::string>& folders)
{
    if (!IsFigletFontName(name))
        return std::nullopt;
    const std::string given(name);
    // A name that already has an ending is tried as given; "big" tries big.flf then big.tlf in
    // each folder before the next folder.
    const bool hasEnding = fontName(given).has_value();
    for (const std::string& folder : folders) {
        if (hasEnding) {
            if (isFile(fs::path(folder) / given))
                return (fs::path(folder) / given).string();
            continue;
        }
        for (const std::string_view ending : FigletFontEndings) {
            const fs::path path = fs::path(folder) / (given + std::string(ending));
            if (isFile(path))
                return path.string();
        }
    }
    return std::nullopt;
}

} // namespace marquetrix
