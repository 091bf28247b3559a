// Shows the gallery panel on our showcase pictures for a while, so that a screen capture can be taken meanwhile.
// Run it on a real display (for example under Xvfb):
//
//   marquetrix-gallery-showcase [--data DIR] [--category N] [--picture N] SECONDS
//
// --data names a folder of category files (1.txt ... 8.txt) to show instead of the showcase; --category and
// --picture choose what is in front (1 and 1 unless told).
#include "forms/shell/Common.h"
#include "forms/panels/GalleryPanel.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the gallery panel for a screenshot."));
    parser.addHelpOption();
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Folder of category files."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption category(QStringLiteral("category"), QStringLiteral("Category in front."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption picture(QStringLiteral("picture"), QStringLiteral("Picture in front."),
                                     QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({data, category, picture});
    parser.addPositionalArgument(QStringLiteral("SECONDS"), QStringLiteral("How long the panel stays."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const int seconds = parser.positionalArguments().first().toInt();

    QTemporaryDir dir;
    const std::string root = QDir(dir.path()).absolutePath().toStdString() + "/";
    QDir().mkpath(dir.filePath(QStringLiteral("Data")));
    for (const int group : marquetrix::CategoryNumbers) {
        const QString name = QString::number(group) + QStringLiteral(".txt");
        const QString source = parser.isSet(data) ? QDir(parser.value(data)).filePath(name)
                                                  : QStringLiteral(MARQUETRIX_TEST_DATA "/good/library/showcase.txt");
        if ((parser.isSet(data) || group == 1) && !QFile::copy(source, dir.filePath(QStringLiteral("Data/") + name))) {
            std::fprintf(stderr, "marquetrix-gallery-showcase: cannot copy %s\n", qPrintable(source));
            return 1;
        }
    }
    marquetrix::BuildCatalogue(marquetrix::LibraryFolder(root + "Data"));
    Common::AppPath = root;

    GalleryPanel panel(nullptr);
    panel.setWindowTitle(QStringLiteral("Marquetrix"));
    panel.StartUpLoad();
    const int group = parser.value(category).toInt();
    Common::GroupId = group;
    Common::GroupFile = Common::AppFile("Data/" + std::to_string(group) + ".txt");
    panel.LoadGroup();
    for (int k = 1; k < parser.value(picture).toInt(); ++k)
        panel.cmdPicNextClick();
    panel.move(0, 0);
    panel.show();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return 0;
}
