#pragma once

// Small category folders for the library tests: category files with numbered pictures and their catalogue.

#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace libraryfixtures {

/// The SQL driver plugins need an application object.
inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "library-test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv); // lives until the process ends
}

/// A category file with pictures "G-1", "G-2", ... (each two lines) after a preamble line.
inline std::string CategoryBytes(int group, int pictures)
{
    std::string bytes = "category " + std::to_string(group) + "\r\n";
    for (int k = 1; k <= pictures; ++k) {
        bytes += std::string(marquetrix::PictureSeparator) + "\r\n";
        bytes += std::to_string(group) + "-" + std::to_string(k) + "\r\n";
        bytes += " art\r\n";
    }
    return bytes;
}

/// Writes the category files (group -> picture count) into dir and builds dir/Data.mdb.
inline void MakeFolder(const testsupport::TempDir& dir, const std::map<int, int>& pictures)
{
    EnsureApplication();
    for (const auto& [group, count] : pictures)
        testsupport::WriteBytes(dir.file(std::to_string(group) + ".txt"), CategoryBytes(group, count));
    marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.path()));
}

using Row = std::tuple<int, std::string, int>; // ID, groupname, rPosition

/// Every row of a catalogue in ID order, read through a separate connection.
inline std::vector<Row> Rows(const std::string& path)
{
    EnsureApplication();
    std::vector<Row> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture-reader"));
        db.setDatabaseName(QString::fromStdString(path));
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT ID, groupname, rPosition FROM ASCII ORDER BY ID")));
        while (query.next())
            rows.emplace_back(query.value(0).toInt(), query.value(1).toString().toStdString(), query.value(2).toInt());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-reader"));
    return rows;
}

/// The rPosition values of one category's rows, in ID order.
inline std::vector<int> Positions(const std::string& path, int group)
{
    std::vector<int> positions;
    for (const auto& [id, name, position] : Rows(path)) {
        if (name == std::to_string(group))
            positions.push_back(position);
    }
    return positions;
}

} // namespace libraryfixtures
