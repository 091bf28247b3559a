#include "app/StartUp.h"
#include "app/Translation.h"
#include "forms/shell/Artwork.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The desktop entry's name, so that the desktop matches the window with its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.marquetrix.Marquetrix"));
    QApplication::setWindowIcon(Artwork::AppIcon());
    if (!UseLanguage(LanguageOfEnvironment()))
        std::fputs("Marquetrix: the English translation cannot be loaded; the windows keep their own texts\n", stderr);
    StartUp startUp;
    return startUp.Run();
}
