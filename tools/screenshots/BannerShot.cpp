// Draws the banner panel with a banner into a PNG file, for the documentation:
//
//   marquetrix-banner-shot [--text TEXT] [--font N] OUT.png
//
// The fonts come from the program folder of the build; the text is "Hello 2027" in font 5 unless told.
#include "forms/shell/Common.h"
#include "forms/panels/BannerPanel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the banner panel into a PNG file."));
    parser.addHelpOption();
    const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("Text of the banner."), QStringLiteral("TEXT"),
                                  QStringLiteral("Hello 2027"));
    const QCommandLineOption font(QStringLiteral("font"), QStringLiteral("Font number 0-5."), QStringLiteral("N"),
                                  QStringLiteral("5"));
    parser.addOptions({text, font});
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The PNG file to write."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    Common::AppPath = MARQUETRIX_APP_DIR "/";
    BannerPanel panel(nullptr);
    panel.findChild<QLineEdit*>(QStringLiteral("txtToolText"))->setText(parser.value(text));
    panel.findChild<QComboBox*>(QStringLiteral("cmdToolType"))->setCurrentIndex(parser.value(font).toInt());
    panel.findChild<QPushButton*>(QStringLiteral("cmdToolConvert"))->click();
    panel.show();
    QApplication::processEvents();
    const QString out = parser.positionalArguments().first();
    if (!panel.grab().save(out)) {
        std::fprintf(stderr, "marquetrix-banner-shot: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
