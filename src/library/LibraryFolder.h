#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace marquetrix {

/// The layout of a library folder: its category files, its catalogue and the working files of a change. Every
/// library operation takes one, so the names live here and nowhere else.
class LibraryFolder {
public:
    /// The library folder at a path, named as such: a string never becomes a library folder by itself.
    explicit LibraryFolder(std::string path) : m_path(std::move(path)) {}

    /// The names a program folder and a user's data folder give their library and their fonts.
    static constexpr char DataFolderName[] = "Data";
    static constexpr char FontsFolderName[] = "Fonts";

    /// The folder itself, as given.
    const std::string& path() const noexcept { return m_path; }
    /// The category file of a category number, such as "<folder>/4.txt".
    std::string categoryFile(std::int32_t group) const;
    /// The catalogue, "<folder>/Data.mdb".
    std::string catalogue() const;
    /// Where a first catalogue is built before it takes the catalogue's name (a rebuild changes the catalogue in
    /// place, inside the database's own locking).
    std::string newCatalogue() const;
    /// The database's own journal beside the catalogue, "<folder>/Data.mdb-journal".
    std::string catalogueJournal() const;
    /// The temporary file a change writes the new category file to, "<folder>/tttt.tmp".
    std::string temporary() const;
    /// The second name the original category file keeps while a change replaces it.
    std::string backup() const;
    /// Where a copy of the original is made before it takes the backup's name, where no second name can be linked.
    std::string backupPart() const;
    /// The note of a change under way, which a later start finishes or undoes.
    std::string journal() const;
    /// The lock that lets one program at a time change the library.
    std::string lock() const;

    /// True for the name of a working file (temporary, backup, journal, lock and their partial copies, a catalogue
    /// being built), which is never copied with the library.
    static bool IsWorkingFile(std::string_view name) noexcept;

    /// True for every name the library and its database use in the folder: the category files, the catalogue, the
    /// working files and the files SQLite keeps beside the catalogue (its journal, write-ahead log and shared
    /// memory), which SQLite may delete or take for its own.
    static bool IsLibraryName(std::string_view name) noexcept;

    /// True when path names one of the library's own files (a category file, the catalogue, a working file): the
    /// same file by device and inode, whatever name or link leads to it.
    bool holds(const std::string& path) const;

private:
    std::string m_path;
};

/// True when a killed change left its note in the folder (a cheap look, no file is opened). It needs nothing of the
/// catalogue, so a reader of category files can look before it loads what a repair needs.
bool LibraryNeedsRecovery(const LibraryFolder& folder);

/// True when a killed program left files that only take room or mislead: a catalogue being built
/// ("Data.mdb.new" and its journal) or an empty database journal ("Data.mdb-journal"). A cheap look.
bool LibraryHasLeftovers(const LibraryFolder& folder);

/// The user's own data folder, "$XDG_DATA_HOME/marquetrix" (or "~/.local/share/marquetrix"), which holds the user's
/// library ("Data") and fonts ("fonts"); empty when neither variable gives a place.
std::string UserDataFolderFor(std::string_view dataHome, std::string_view home);

/// The place older versions kept the user's library folder in, "$XDG_DATA_HOME/Marquetrix".
std::string OldUserDataFolderFor(std::string_view dataHome, std::string_view home);

} // namespace marquetrix
