// The program finds its folder from its own executable, also when it is started through a link (as from
// <prefix>/bin/marquetrix, which points into <prefix>/lib/marquetrix/).
#include "core/Paths.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

std::string folderSeenThrough(const QString& program)
{
    QProcess child;
    // The child starts in another folder, so the working folder cannot stand in for the program's.
    child.setWorkingDirectory(QDir::rootPath());
    child.start(program, {});
    EXPECT_TRUE(child.waitForFinished(120000)) << program.toStdString();
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("FOLDER=")))
            return line.mid(7).toStdString();
    }
    ADD_FAILURE() << "no folder printed by " << program.toStdString() << ":\n" << out.toStdString();
    return {};
}

TEST(ExecutableFolder, FollowsLinksToTheRealProgram)
{
    const QString self = QFileInfo(QStringLiteral(MARQUETRIX_PRINT_FOLDER)).canonicalFilePath();
    const std::string expected = QFileInfo(self).canonicalPath().toStdString() + "/";
    EXPECT_EQ(folderSeenThrough(self), expected);
    const std::string ownFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).canonicalPath().toStdString() + "/";
    EXPECT_EQ(marquetrix::ExecutableFolder(), ownFolder);

    testsupport::TempDir dir;
    const QString base = QString::fromStdString(dir.path());
    ASSERT_TRUE(QDir(base).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(base).mkpath(QStringLiteral("other")));
    // An absolute link, a relative one, and a link to a link, each in a folder without the program's data.
    ASSERT_TRUE(QFile::link(self, base + QStringLiteral("bin/absolute")));
    ASSERT_EQ(::symlink(QDir(base + QStringLiteral("bin")).relativeFilePath(self).toLocal8Bit().constData(),
                        (base + QStringLiteral("bin/relative")).toLocal8Bit().constData()),
              0);
    ASSERT_TRUE(QFile::link(base + QStringLiteral("bin/relative"), base + QStringLiteral("other/chained")));

    const char* links[] = {"bin/absolute", "bin/relative", "other/chained"};
    for (const char* link : links) {
        SCOPED_TRACE(link);
        EXPECT_EQ(folderSeenThrough(base + QString::fromLatin1(link)), expected);
    }
}

} // namespace
