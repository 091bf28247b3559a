#include "library/Catalogue.h"

#include "core/Error.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "library/CategoryFile.h"
#include "library/LibraryTransaction.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>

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

[[noreturn]] void fail(const std::string& what, const QSqlError& error)
{
    throw DatabaseError(what + ": " + text(error.text().trimmed()));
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

void exec(QSqlQuery& query, const std::string& what)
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
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.exists())
        throw DatabaseError("The catalogue \"" + path + "\" does not exist");
    if (!info.isFile() || !looksLikeSqlite(path))
        throw DatabaseError("The catalogue \"" + path + "\" is not a catalogue database");

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        if (!db.isValid()) {
            db = QSqlDatabase();
            removeConnection(m_connection);
            throw DatabaseError("The SQLite database driver is not available");
        }
        // Read-write, never create: the URI mode says so even if the file vanished since the check above.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=rw"));
        if (!db.open()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            removeConnection(m_connection);
            fail("Cannot open the catalogue \"" + path + "\"", error);
        }
        QSqlQuery query(db);
        const bool ok = query.exec(QStringLiteral("SELECT groupname, rPosition, ID FROM ASCII LIMIT 0"));
        if (!ok) {
            const QSqlError error = query.lastError();
            query = QSqlQuery();
            db = QSqlDatabase();
            removeConnection(m_connection);
            fail("The catalogue \"" + path + "\" cannot be read", error);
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
    exec(query, "Cannot count the pictures of category " + std::to_string(group));
    if (!query.next())
        fail("Cannot count the pictures of category " + std::to_string(group), query.lastError());
    return query.value(0).toInt();
}

void Catalogue::DeletePosition(std::int32_t group, std::int32_t n)
{
    QSqlQuery query(database(m_connection));
    query.prepare(QStringLiteral("DELETE FROM ASCII WHERE groupname = ? AND rPosition = ?"));
    query.addBindValue(QString::number(group));
    query.addBindValue(n);
    exec(query, "Cannot delete picture " + std::to_string(n) + " of category " + std::to_string(group));
}

void Catalogue::ShiftPositions(std::int32_t group, std::int32_t n)
{
    QSqlQuery query(database(m_connection));
    query.prepare(QStringLiteral("UPDATE ASCII SET rPosition = rPosition - 1 WHERE groupname = ? AND rPosition > ?"));
    query.addBindValue(QString::number(group));
    query.addBindValue(n);
    exec(query, "Cannot renumber the pictures of category " + std::to_string(group));
}

void Catalogue::AddPositions(std::int32_t group, std::int32_t first, std::int32_t count)
{
    QSqlQuery query(database(m_connection));
    query.prepare(QStringLiteral("INSERT INTO ASCII (groupname, rPosition) VALUES (?, ?)"));
    for (std::int32_t k = 0; k < count; ++k) {
        query.bindValue(0, QString::number(group));
        query.bindValue(1, first + k);
        exec(query, "Cannot add a picture to category " + std::to_string(group));
    }
}

void Catalogue::begin()
{
    QSqlDatabase db = database(m_connection);
    if (!db.transaction())
        fail("Cannot start a change of the catalogue", db.lastError());
}

void Catalogue::commit()
{
    QSqlDatabase db = database(m_connection);
    if (!db.commit())
        fail("Cannot store the change of the catalogue", db.lastError());
}

void Catalogue::rollback() noexcept
{
    QSqlDatabase db = database(m_connection);
    if (db.isOpen())
        db.rollback();
}

std::int64_t BuildCatalogue(const LibraryFolder& library)
{
    const std::string& folder = library.path();
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw IoError("The folder \"" + folder + "\" does not exist");
    const std::string target = library.catalogue();
    const std::string temp = library.newCatalogue();

    const LibraryLock lock(library);
    if (LibraryNeedsRecovery(library)) {
        // A change cut short is finished or undone first, so the files counted are whole.
        try {
            Catalogue old(target);
            RecoverLocked(old, library);
        } catch (const DatabaseError&) {
            // Without a catalogue to agree with, the category files as they stand are the library: every rename is
            // atomic, so each is whole, and the rows are counted from them now.
            for (const std::string& left :
                 {library.temporary(), library.backup(), library.backup() + ".part", library.journal()})
                ::unlink(left.c_str());
        }
    }

    // Count first, so an unreadable category file stops the build before anything is written.
    std::vector<std::pair<std::int32_t, std::int32_t>> counts;
    for (const std::int32_t group : CategoryNumbers) {
        const std::string file = library.categoryFile(group);
        struct stat fileInfo {};
        if (::stat(file.c_str(), &fileInfo) != 0 && errno == ENOENT)
            continue;
        counts.emplace_back(group, CountPictures(file));
    }

    ::unlink(temp.c_str());
    const QString connection = newConnectionName();
    std::int64_t rows = 0;
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QString::fromStdString(temp));
        if (!db.open())
            fail("Cannot create the catalogue \"" + temp + "\"", db.lastError());
        {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")))
                fail("Cannot create the catalogue", query.lastError());
            if (!query.exec(
                    QStringLiteral("CREATE TABLE ASCII (ID INTEGER PRIMARY KEY, groupname TEXT, rPosition INTEGER)")))
                fail("Cannot create the catalogue", query.lastError());
            if (!query.exec(QStringLiteral("CREATE INDEX ASCII_group_position ON ASCII (groupname, rPosition)")))
                fail("Cannot create the catalogue", query.lastError());
            if (!db.transaction())
                fail("Cannot create the catalogue", db.lastError());
            query.prepare(QStringLiteral("INSERT INTO ASCII (groupname, rPosition) VALUES (?, ?)"));
            for (const auto& [group, count] : counts) {
                for (std::int32_t position = 1; position <= count; ++position) {
                    query.bindValue(0, QString::number(group));
                    query.bindValue(1, position);
                    exec(query, "Cannot fill the catalogue");
                    ++rows;
                }
            }
            if (!db.commit())
                fail("Cannot fill the catalogue", db.lastError());
        }
        db.close();
    } catch (...) {
        removeConnection(connection);
        ::unlink(temp.c_str());
        throw;
    }
    removeConnection(connection);

    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    try {
        ReplaceFile(temp, target);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    return rows;
}

} // namespace marquetrix
