#include "library/Catalogue.h"

#include "core/Error.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "library/CategoryFile.h"
#include "library/LibraryTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

std::atomic<int> connectionCounter{0};

QString newConnectionName()
{
    return QStringLiteral("marquetrix-catalogue-%1").arg(++connectionCounter);
}

std::string text(const QString& value)
{
    return value.toStdString();
}

// what is the wording for the failure, all but its last value: the database's own words, which follow.
[[noreturn]] void fail(Message what, const QSqlError& error)
{
    what.Args.push_back(Message::Plain(text(error.text().trimmed())));
    throw DatabaseError(std::move(what));
}

QSqlDatabase database(const QString& connection)
{
    return QSqlDatabase::database(connection, false);
}

bool looksLikeSqlite(const std::string& path)
{
    char header[16] = {};
    try {
        RegularFileReader in(path, UINT64_MAX);
        std::size_t got = 0;
        while (got < sizeof header) {
            const std::size_t more = in.read(header + got, sizeof header - got);
            if (more == 0)
                return false;
            got += more;
        }
    } catch (const IoError&) {
        return false;
    }
    return std::memcmp(header, "SQLite format 3", 16) == 0;
}

void exec(QSqlQuery& query, const Message& what)
{
    if (!query.exec())
        fail(what, query.lastError());
}

void removeConnection(const QString& connection) noexcept
{
    {
        QSqlDatabase db = database(connection);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// SQLite's primary result code behind a failed statement.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

int sqliteCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : 0;
}

bool isBusy(const QSqlError& error)
{
    const int code = sqliteCode(error);
    return code == SqliteBusy || code == SqliteLocked;
}

Message lockedMessage(const std::string& path)
{
    return Message("The catalogue \"%1\" is locked by another program; try again in a moment.", path);
}

// Fails with LibraryBusy when another program holds the database locked, with a DatabaseError otherwise.
[[noreturn]] void failOrBusy(const Message& what, const std::string& path, const QSqlError& error)
{
    if (isBusy(error))
        throw LibraryBusy(lockedMessage(path), path);
    fail(what, error);
}

// The database's URI from the path's own bytes, percent-encoded, so that SQLite opens the very file even in a folder
// whose name is not UTF-8.
QString databaseUri(const std::string& path, const char* mode)
{
    std::string absolute = path;
    if (absolute.empty() || absolute.front() != '/') {
        char* folder = ::getcwd(nullptr, 0);
        if (folder != nullptr) {
            absolute = std::string(folder) + "/" + path;
            std::free(folder);
        }
    }
    return QStringLiteral("file://") +
           QString::fromLatin1(QByteArray::fromStdString(absolute).toPercentEncoding(QByteArrayLiteral("/"))) +
           QStringLiteral("?mode=") + QLatin1String(mode);
}

// A connection of its own that is closed and removed however the work ends.
class Connection {
public:
    Connection(const std::string& path, const char* mode, int busyMs) : m_name(newConnectionName())
    {
        QSqlError error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            if (db.isValid()) {
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs));
                db.setDatabaseName(databaseUri(path, mode));
                if (db.open())
                    return;
                error = db.lastError();
            }
        }
        removeConnection(m_name);
        if (!error.isValid())
            throw DatabaseError(Message("The SQLite database driver is not available"));
        fail(Message("Cannot open the catalogue \"%1\": %2", path), error);
    }
    ~Connection() { removeConnection(m_name); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase db() const { return database(m_name); }

private:
    QString m_name;
};

using Counts = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Makes the table ASCII anew and fills it, inside the transaction the caller holds.
std::int64_t fillTable(QSqlDatabase db, const Counts& counts, const std::string& path)
{
    const Message what("Cannot fill the catalogue \"%1\": %2", path);
    QSqlQuery query(db);
    for (const QString& statement :
         {QStringLiteral("DROP TABLE IF EXISTS ASCII"),
          QStringLiteral("CREATE TABLE ASCII (ID INTEGER PRIMARY KEY, groupname TEXT, rPosition INTEGER)"),
          QStringLiteral("CREATE INDEX ASCII_group_position ON ASCII (groupname, rPosition)")}) {
        if (!query.exec(statement))
            failOrBusy(what, path, query.lastError());
    }
    std::int64_t rows = 0;
    query.prepare(QStringLiteral("INSERT INTO ASCII (groupname, rPosition) VALUES (?, ?)"));
    for (const auto& [group, count] : counts) {
        for (std::int32_t position = 1; position <= count; ++position) {
            query.bindValue(0, QString::number(group));
            query.bindValue(1, position);
            if (!query.exec())
                failOrBusy(what, path, query.lastError());
            ++rows;
        }
    }
    return rows;
}

// Thrown inside a rebuild when the existing file turns out to be no SQLite database (or a broken one).
struct NotADatabase {};

// Rebuilds the table of an existing catalogue in one transaction of the database: SQLite's own locks keep every
// other connection's view whole, and a hot journal another program left is rolled back before anything is read.
std::int64_t rebuildInPlace(const std::string& path, const Counts& counts)
{
    const Connection connection(path, "rw", 3000);
    QSqlDatabase db = connection.db();
    QSqlQuery query(db);
    const auto check = [&](const QSqlError& error) {
        const int code = sqliteCode(error);
        if (code == SqliteNotADatabase || code == SqliteCorrupt)
            throw NotADatabase{};
    };
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        check(query.lastError());
        failOrBusy(Message("Cannot rebuild the catalogue \"%1\": %2", path), path, query.lastError());
    }
    std::int64_t rows = 0;
    try {
        try {
            rows = fillTable(db, counts, path);
        } catch (const DatabaseError&) {
            check(query.lastError());
            throw;
        }
        if (!query.exec(QStringLiteral("COMMIT")))
            failOrBusy(Message("Cannot store the catalogue \"%1\": %2", path), path, query.lastError());
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    return rows;
}

// Builds a catalogue into a file of its own, flushed to disk.
std::int64_t buildFile(const std::string& temp, const Counts& counts, const std::string& shownPath)
{
    ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
    std::int64_t rows = 0;
    try {
        const Connection connection(temp, "rwc", 3000);
        QSqlDatabase db = connection.db();
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) ||
            !query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            fail(Message("Cannot create the catalogue \"%1\": %2", shownPath), query.lastError());
        rows = fillTable(db, counts, shownPath);
        if (!query.exec(QStringLiteral("COMMIT")))
            fail(Message("Cannot create the catalogue \"%1\": %2", shownPath), query.lastError());
    } catch (...) {
        ::unlink(temp.c_str());
        ::unlink((temp + "-journal").c_str());
        throw;
    }
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return rows;
}

void syncFolderOf(const LibraryFolder& library) noexcept
{
    const int fd = ::open(library.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

Catalogue::Catalogue(const std::string& path) : m_path(path), m_connection(newConnectionName())
{
    open();
}

void Catalogue::open()
{
    const std::string& path = m_path;
    struct stat opened {};
    if (::stat(path.c_str(), &opened) == 0) {
        m_device = static_cast<std::uint64_t>(opened.st_dev);
        m_inode = static_cast<std::uint64_t>(opened.st_ino);
    }
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0) {
        const int error = errno;
        if (error == ENOENT)
            throw DatabaseError(Message("The catalogue \"%1\" does not exist", path), path);
        throw DatabaseError(Message("Cannot open the catalogue \"%1\": %2", path, SystemReason(error)), path);
    }
    if (!S_ISREG(found.st_mode) || !looksLikeSqlite(path))
        throw DatabaseError(Message("The catalogue \"%1\" is not a catalogue database", path), path);

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        if (!db.isValid()) {
            db = QSqlDatabase();
            removeConnection(m_connection);
            throw DatabaseError(Message("The SQLite database driver is not available"));
        }
        // Read-write, never create: the URI mode says so even if the file vanished since the check above.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        db.setDatabaseName(databaseUri(path, "rw"));
        if (!db.open()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            removeConnection(m_connection);
            fail(Message("Cannot open the catalogue \"%1\": %2", path), error);
        }
        QSqlQuery query(db);
        const bool ok = query.exec(QStringLiteral("SELECT groupname, rPosition, ID FROM ASCII LIMIT 0"));
        if (!ok) {
            const QSqlError error = query.lastError();
            query = QSqlQuery();
            db = QSqlDatabase();
            removeConnection(m_connection);
            fail(Message("The catalogue \"%1\" cannot be read: %2", path), error);
        }
    }
}

Catalogue::~Catalogue()
{
    rollback();
    removeConnection(m_connection);
}

void Catalogue::reopenIfReplaced()
{
    struct stat now {};
    if (::stat(m_path.c_str(), &now) != 0 ||
        (static_cast<std::uint64_t>(now.st_dev) == m_device && static_cast<std::uint64_t>(now.st_ino) == m_inode))
        return;
    rollback();
    removeConnection(m_connection);
    m_connection = newConnectionName();
    open();
}

std::int32_t Catalogue::CountCategory(std::int32_t group)
{
    QSqlQuery query(database(m_connection));
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM ASCII WHERE groupname = ?"));
    query.addBindValue(QString::number(group));
    exec(query, Message("Cannot count the pictures of category %1: %2", group));
    if (!query.next())
        fail(Message("Cannot count the pictures of category %1: %2", group), query.lastError());
    return query.value(0).toInt();
}

void Catalogue::DeletePosition(std::int32_t group, std::int32_t n)
{
    QSqlQuery query(database(m_connection));
    query.prepare(QStringLiteral("DELETE FROM ASCII WHERE groupname = ? AND rPosition = ?"));
    query.addBindValue(QString::number(group));
    query.addBindValue(n);
    exec(query, Message("Cannot delete picture %1 of category %2: %3", n, group));
}

void Catalogue::ShiftPositions(std::int32_t group, std::int32_t n)
{
    QSqlQuery query(database(m_connection));
    query.prepare(QStringLiteral("UPDATE ASCII SET rPosition = rPosition - 1 WHERE groupname = ? AND rPosition > ?"));
    query.addBindValue(QString::number(group));
    query.addBindValue(n);
    exec(query, Message("Cannot renumber the pictures of category %1: %2", group));
}

void Catalogue::AddPositions(std::int32_t group, std::int32_t first, std::int32_t count)
{
    QSqlQuery query(database(m_connection));
    query.prepare(QStringLiteral("INSERT INTO ASCII (groupname, rPosition) VALUES (?, ?)"));
    for (std::int32_t k = 0; k < count; ++k) {
        query.bindValue(0, QString::number(group));
        query.bindValue(1, first + k);
        exec(query, Message("Cannot add a picture to category %1: %2", group));
    }
}

void Catalogue::begin()
{
    // The write lock is taken at once, so a program that holds the database is found before anything is changed.
    QSqlQuery query(database(m_connection));
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        failOrBusy(Message("Cannot start a change of the catalogue \"%1\": %2", m_path), m_path, query.lastError());
}

void Catalogue::commit()
{
    QSqlQuery query(database(m_connection));
    if (!query.exec(QStringLiteral("COMMIT")))
        failOrBusy(Message("Cannot store the change of the catalogue \"%1\": %2", m_path), m_path, query.lastError());
}

void Catalogue::rollback() noexcept
{
    QSqlDatabase db = database(m_connection);
    if (db.isOpen())
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); // fails harmlessly when no transaction is open
}

std::int64_t BuildCatalogue(const LibraryFolder& library, const std::function<void(const std::string&)>& warn)
{
    const std::string& folder = library.path();
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT)
            throw IoError(Message("The folder \"%1\" does not exist", folder), folder);
        throw IoError(Message("Cannot open the folder \"%1\": %2", folder, SystemReason(error)), folder);
    }
    if (!S_ISDIR(info.st_mode))
        throw IoError(Message("\"%1\" is not a folder", folder), folder);
    const std::string target = library.catalogue();

    const LibraryLock lock(library);
    RemoveLibraryLeftovers(library, true);
    if (LibraryNeedsRecovery(library)) {
        // A change cut short is finished or undone first, so the files counted are whole.
        try {
            Catalogue old(target);
            RecoverLocked(old, library);
        } catch (const DatabaseError&) {
            // Without a catalogue to agree with, the category files as they stand are the library: every rename is
            // atomic, so each is whole, and the rows are counted from them now.
            for (const std::string& left :
                 {library.temporary(), library.backup(), library.backupPart(), library.journal()})
                ::unlink(left.c_str());
        }
    }

    // Count first, so an unreadable category file stops the build before anything is written.
    Counts counts;
    for (const std::int32_t group : CategoryNumbers) {
        const std::string file = library.categoryFile(group);
        struct stat fileInfo {};
        if (::stat(file.c_str(), &fileInfo) != 0 && errno == ENOENT)
            continue;
        bool cut = false;
        counts.emplace_back(group, CountPictures(file, &cut));
        if (cut && warn)
            warn(EndMarkWarning(file, EndMarkLine(file).value_or(1)));
    }

    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        try {
            return rebuildInPlace(target, counts);
        } catch (const NotADatabase&) {
            // No program can hold what is no database: a new catalogue takes its place.
            const std::string temp = library.newCatalogue();
            const std::int64_t rows = buildFile(temp, counts, target);
            try {
                ReplaceFile(temp, target);
            } catch (...) {
                ::unlink(temp.c_str());
                throw;
            }
            return rows;
        }
    }
    if (errno != ENOENT)
        throw IoError(Message("Cannot open the catalogue \"%1\": %2", target, SystemReason(errno)), target);
    // A first catalogue is built beside and then linked to its name, which never replaces a file another program
    // made in the meantime.
    const std::string temp = library.newCatalogue();
    const std::int64_t rows = buildFile(temp, counts, target);
    if (::link(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        if (error == EEXIST) {
            ::unlink(temp.c_str());
            return rebuildInPlace(target, counts);
        }
        // A file system without hard links: the name was free a moment ago.
        if (std::rename(temp.c_str(), target.c_str()) != 0) {
            const int renameError = errno;
            ::unlink(temp.c_str());
            throw IoError(Message("Cannot create the catalogue \"%1\": %2", target, SystemReason(renameError)), target);
        }
    }
    ::unlink(temp.c_str());
    syncFolderOf(library);
    return rows;
}

void RemoveLibraryLeftovers(const LibraryFolder& folder, bool lockHeld) noexcept
{
    try {
        if (!LibraryHasLeftovers(folder))
            return;
        std::unique_ptr<LibraryLock> lock;
        if (!lockHeld) {
            lock = LibraryLock::TryTake(folder);
            if (!lock)
                return;
        }
        // Only a catalogue build makes these, under the library's lock, which is held now.
        ::unlink(folder.newCatalogue().c_str());
        ::unlink((folder.newCatalogue() + "-journal").c_str());
        const std::string journal = folder.catalogueJournal();
        const auto emptyJournal = [&journal] {
            struct stat info {};
            return ::lstat(journal.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
        };
        if (!emptyJournal())
            return;
        struct stat catalogue {};
        if (::stat(folder.catalogue().c_str(), &catalogue) != 0) {
            if (errno == ENOENT)
                ::unlink(journal.c_str());
            return;
        }
        // An empty journal is in use only by a program that holds the database's write lock; with that lock held
        // here, no one is writing it.
        const Connection connection(folder.catalogue(), "rw", 0);
        QSqlQuery query(connection.db());
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return;
        if (emptyJournal())
            ::unlink(journal.c_str());
        query.exec(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // Leftovers only take room; they are tried again by the next command.
    }
}

} // namespace marquetrix
