#pragma once

#include "core/Categories.h"
#include "library/LibraryFolder.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace marquetrix {

/// The catalogue Data.mdb: one row per picture in the table ASCII(ID, groupname, rPosition). It only counts a
/// category's pictures and renumbers them after a deletion. Every failure is a DatabaseError.
class Catalogue {
public:
    /// Opens an existing catalogue for reading and writing; never creates one. A missing file, a file that is no
    /// SQLite database or one without the table ASCII is a DatabaseError.
    explicit Catalogue(const std::string& path);
    ~Catalogue();
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    /// The number of rows of category group: its picture count.
    std::int32_t CountCategory(std::int32_t group);
    /// Removes the row of picture n of category group.
    void DeletePosition(std::int32_t group, std::int32_t n);
    /// Moves every row of category group after picture n one number up (rPosition - 1).
    void ShiftPositions(std::int32_t group, std::int32_t n);
    /// Adds count rows to category group with the numbers first, first + 1, ..., after every other row in ID order.
    void AddPositions(std::int32_t group, std::int32_t first, std::int32_t count);

    void begin();
    void commit();
    /// Undoes an open transaction; never throws.
    void rollback() noexcept;

    const std::string& path() const { return m_path; }

    /// Opens the catalogue again when its file was replaced (a rebuild) since it was opened, so that a change made
    /// under the library's lock reaches the file everyone reads. Throws DatabaseError.
    void reopenIfReplaced();

private:
    void open();

    std::string m_path;
    QString m_connection;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};

/// (Re)builds the folder's catalogue from its category files 1.txt ... 8.txt: one row per picture, rPosition 1.., ID
/// in file order, category by category in the order 1, 2, 3, 4, 6, 7, 8. A category file that does not exist gives
/// no rows; one that exists but cannot be read is an IoError; one that a byte 26 cuts short gives the pictures before
/// it and a warning (EndMarkWarning) to warn. Runs under the library's lock (LibraryBusy when another program is
/// changing the library), after repairing a change a killed process left behind. An existing catalogue is rebuilt in
/// one transaction of its own database, so SQLite's locking keeps it whole against every other program that has it
/// open (LibraryBusy when one holds it locked for longer than a moment); only a file that is no database at all is
/// replaced by a new one. Returns the number of rows written.
std::int64_t BuildCatalogue(const LibraryFolder& folder, const std::function<void(const std::string&)>& warn = {});

/// Removes what a killed program left beside the catalogue: a catalogue being built (and its journal), and an empty
/// database journal, the latter only while no program is changing the catalogue. Takes the library's lock when it is
/// free (lockHeld: the caller holds it) and does nothing otherwise; never throws.
void RemoveLibraryLeftovers(const LibraryFolder& folder, bool lockHeld = false) noexcept;

} // namespace marquetrix
