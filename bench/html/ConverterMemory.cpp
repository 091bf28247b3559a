// The window's converter panel converting one picture at its own size and at 200 cells across: prints the resident
// memory when idle (the panel shown) and the peak above it for choosing the picture (its preview) and for each
// conversion. The peak is reset before each step (/proc/self/clear_refs), so every figure is that step's own.
//
//   converter_memory PICTURE OUT_FOLDER

#include "forms/desktop/DesktopOpener.h"
#include "forms/panels/ConverterPanel.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QUrl>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in kB.
long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    }
    return -1;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: converter_memory PICTURE OUT_FOLDER\n");
        return 2;
    }
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    bool failed = false;
    ErrorGuard::SetBoxHandler([&failed](const QString& text) {
        std::fprintf(stderr, "error: %s\n", text.toLocal8Bit().constData());
        failed = true;
    });
    SetMessageHook([](const ShownMessage&) { return 2; });
    DesktopOpener::SetRecorder([](const QUrl&) {});

    ConverterPanel panel(nullptr);
    panel.show();
    panel.findChild<QCheckBox*>(QStringLiteral("chkAutoView"))->setChecked(false);
    app.processEvents();
    const long idle = statusKb("VmRSS:");
    std::printf("idle_kb %ld\n", idle);

    resetPeak();
    ErrorGuard::Run([&] { panel.chooseDroppedImage(picture); });
    app.processEvents();
    std::printf("preview_peak_over_idle_kb %ld\n", statusKb("VmHWM:") - idle);

    for (const int columns : {0, 200}) {
        panel.findChild<QSpinBox*>(QStringLiteral("spnColumns"))->setValue(columns);
        panel.findChild<QLineEdit*>(QStringLiteral("txtHtmlPath"))
            ->setText(folder + QStringLiteral("/page-%1.htm").arg(columns));
        resetPeak();
        ErrorGuard::Run([&] { panel.cmdImgConvertClick(); });
        app.processEvents();
        std::printf("convert_%d_peak_over_idle_kb %ld\n", columns, statusKb("VmHWM:") - idle);
    }
    return failed ? 1 : 0;
}
