// Shows the converter panel after a conversion, for the screenshots of the documentation.
//   converter_driver IMAGE OUT SECONDS [COLUMNS]
#include "forms/panels/ConverterPanel.h"
#include "forms/desktop/DesktopOpener.h"
#include "forms/dialogs/FileDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString image = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    DesktopOpener::SetRecorder([](const QUrl&) {});
    FileDialogs::SetAnswerer([&](const FileDialogs::Request& request) { return request.save ? out : image; });

    ConverterPanel panel(nullptr);
    panel.setWindowTitle(QStringLiteral("图像到HTML"));
    panel.setStyleSheet(QStringLiteral("ConverterPanel { background: #F1FAFF; }"));
    panel.setAutoFillBackground(true);
    panel.move(0, 0);
    panel.show();
    // An optional fourth argument sets the width in cells before converting.
    if (argc > 4)
        panel.findChild<QSpinBox*>(QStringLiteral("spnColumns"))->setValue(std::atoi(argv[4]));
    panel.cmdImgPathClick();
    panel.cmdHtmlPathClick();
    panel.cmdImgConvertClick();
    QTimer::singleShot(std::atoi(argv[3]) * 1000, &app, &QApplication::quit);
    return app.exec();
}
