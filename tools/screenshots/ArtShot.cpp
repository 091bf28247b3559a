// Draws the main window with the text-art panel in front into a PNG file, for the documentation:
//
//   marquetrix-art-shot [--width W] [--symbols N] [--colors N] [--invert] [--font-size PX] [--panel] [--english]
//                       PICTURE OUT.png
//
// --font-size shows the preview at that size instead of fitted into its box; --panel draws the panel alone.
// N are the positions in the panel's lists (symbols: 0 ASCII, 1 blocks, 2 braille, 3 all; colours: 0 none, 1 16,
// 2 256, 3 full). Run it on a real display (Xvfb) for the program's own look.
#include "app/Translation.h"
#include "forms/panels/ArtPanel.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Form_Main.h"
#include "forms/widgets/GroupBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QCursor>
#include <QElapsedTimer>
#include <QScreen>
#include <QSpinBox>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the text-art panel into a PNG file."));
    parser.addHelpOption();
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Characters a line."), QStringLiteral("W"),
                                   QStringLiteral("80"));
    const QCommandLineOption symbols(QStringLiteral("symbols"), QStringLiteral("Symbols list position."),
                                     QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption colors(QStringLiteral("colors"), QStringLiteral("Colours list position."),
                                    QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption invert(QStringLiteral("invert"), QStringLiteral("Dark letters on a light ground."));
    const QCommandLineOption english(QStringLiteral("english"), QStringLiteral("The windows in English."));
    const QCommandLineOption fontSize(QStringLiteral("font-size"), QStringLiteral("The preview at this font size."),
                                      QStringLiteral("PX"));
    const QCommandLineOption panelOnly(QStringLiteral("panel"), QStringLiteral("Draws the panel alone."));
    parser.addOptions({width, symbols, colors, invert, english, fontSize, panelOnly});
    parser.addPositionalArgument(QStringLiteral("PICTURE"), QStringLiteral("The picture to show."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The PNG file to write."));
    parser.process(app);
    if (parser.positionalArguments().size() != 2)
        parser.showHelp(2);
    // Any error box the program would show is printed to stderr instead, and the tool exits with
    // code 1, so a failed load never leaves a dialog waiting on an unattended display.
    ErrorGuard::SetBoxHandler([](const QString& text) {
        std::fprintf(stderr, "marquetrix-art-shot: %s\n", qPrintable(text));
        std::exit(1);
    });

    // The English translation is loaded only when --english is given, and before the window is
    // built; if it cannot be loaded, the tool exits with 1 without drawing anything.
    if (parser.isSet(english) && !UseLanguage(marquetrix::Language::English)) {
        std::fprintf(stderr, "marquetrix-art-shot: the English translation cannot be loaded\n");
        return 1;
    }
    TfrmMain window(MARQUETRIX_APP_DIR "/");
    window.show();
    // Moving the cursor to the screen's corner keeps the mouse off the window, so no control is
    // drawn as hovered in the picture.
    QCursor::setPos(window.screen(), QPoint(0, 0));
    // Brings the panel to the front through the group bar before any of its controls are set.
    window.RzGroupBar1->clickItem(1, 2);
    ArtPanel* panel = window.art();
    // toInt gives 0 for text that is not a number, so for example --symbols x selects list
    // position 0 (ASCII), and --width x sets the spin box to 0.
    panel->findChild<QSpinBox*>(QStringLiteral("spnArtWidth"))->setValue(parser.value(width).toInt());
    panel->findChild<QComboBox*>(QStringLiteral("cmbArtSymbols"))->setCurrentIndex(parser.value(symbols).toInt());
    panel->findChild<QComboBox*>(QStringLiteral("cmbArtColors"))->setCurrentIndex(parser.value(colors).toInt());
    panel->findChild<QCheckBox*>(QStringLiteral("chkArtInvert"))->setChecked(parser.isSet(invert));
    // Fit is unchecked first, so the preview uses the given size instead of being fitted into its
    // box.
    if (parser.isSet(fontSize)) {
        panel->findChild<QCheckBox*>(QStringLiteral("chkArtFit"))->setChecked(false);
        panel->findChild<QSpinBox*>(QStringLiteral("spnArtFontSize"))->setValue(parser.value(fontSize).toInt());
    }
    // Errors thrown while the picture loads reach the box handler above, which ends the tool with
    // code 1.
    ErrorGuard::Run([&] { panel->choosePicture(parser.positionalArguments().first()); });
    QElapsedTimer clock;
    clock.start();
    // Waits at least 1.5 seconds, and longer while a preview is still pending, handling events in
    // slices of up to 20 ms. For example, if the preview finishes at 0.8 seconds, the grab still
    // waits until 1.5 seconds.
    while (clock.elapsed() < 1500 || panel->previewPending())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString out = parser.positionalArguments().at(1);
    // The static_cast gives both branches of the conditional the common type QWidget*.
    QWidget* const shown = parser.isSet(panelOnly) ? static_cast<QWidget*>(panel) : &window;
    // save picks the image format from the suffix of OUT, so a name ending in .png writes a PNG
    // file.
    if (!shown->grab().save(out)) {
        std::fprintf(stderr, "marquetrix-art-shot: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
