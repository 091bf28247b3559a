// Takes the pictures of the README and the help document from the real program: builds the main window, drives it
// through its controls' names as a user would (group bar items, buttons, edit boxes, answered file dialogs) and
// saves a PNG of the window at every stop.
//
//   marquetrix-screenshots --app-dir DIR --docs DIR --help DIR
//
// --app-dir is the program folder (Data/, Fonts/); each picture NAME goes to <docs>/shot-NAME.png and
// <help>/NAME.png, the gallery's context menu to <docs>/gallery-menu.png and <help>/gallery-menu.png, and two large
// pictures to <docs>/gallery-large-1.png and -2.png. Run it on a real display (take.sh uses Xvfb): the pictures are
// what a user sees.
#include "forms/shell/Common.h"
#include "forms/desktop/DesktopOpener.h"
#include "forms/dialogs/FileDialogs.h"
#include "forms/dialogs/SystemFontDialog.h"
#include "forms/shell/Artwork.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Form_Main.h"
#include "forms/shell/Messages.h"
#include "forms/widgets/GroupBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void die(const QString& message)
{
    std::fprintf(stderr, "marquetrix-screenshots: %s\n", qPrintable(message));
    std::exit(1);
}

template <typename T> T* need(const QObject* root, const char* name)
{
    auto* found = root->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        die(QStringLiteral("the window has no control named %1 of the expected kind").arg(QLatin1String(name)));
    return found;
}

/// Lets the window handle its events and repaint for a while, as a user's eye would wait.
void settle(int milliseconds = 400)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

class Camera {
public:
    Camera(QString docs, QString help) : m_docs(std::move(docs)), m_help(std::move(help)) {}

    /// Saves the widget as <docs>/shot-NAME.png and, unless forDocsOnly, <help>/NAME.png.
    void take(QWidget* widget, const QString& name, bool forDocsOnly = false) const
    {
        settle();
        const QPixmap picture = widget->grab();
        if (picture.isNull())
            die(QStringLiteral("could not grab %1").arg(name));
        const QString targets[] = {m_docs + QStringLiteral("/shot-") + name + QStringLiteral(".png"),
                                   m_help + QLatin1Char('/') + name + QStringLiteral(".png")};
        for (const QString& target : targets) {
            if (forDocsOnly && target == targets[1])
                continue;
            if (!picture.save(target, "PNG"))
                die(QStringLiteral("could not write %1").arg(target));
            std::printf("%s (%dx%d)\n", qPrintable(QDir::cleanPath(target)), picture.width(), picture.height());
        }
    }

    /// A part of the screen, menus and other windows over it included, as docs/<name>.png (and help/<name>.png).
    void takeScreen(const QRect& area, const QString& name, bool forHelp) const
    {
        const QPixmap picture =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        save(picture, name, forHelp);
    }

    /// A widget alone as docs/<name>.png.
    void takeDocs(QWidget* widget, const QString& name) const
    {
        settle();
        save(widget->grab(), name, false);
    }

private:
    void save(const QPixmap& picture, const QString& name, bool forHelp) const
    {
        if (picture.isNull())
            die(QStringLiteral("could not grab %1").arg(name));
        QStringList targets{m_docs + QLatin1Char('/') + name + QStringLiteral(".png")};
        if (forHelp)
            targets << m_help + QLatin1Char('/') + name + QStringLiteral(".png");
        for (const QString& target : targets) {
            if (!picture.save(target, "PNG"))
                die(QStringLiteral("could not write %1").arg(target));
            std::printf("%s (%dx%d)\n", qPrintable(QDir::cleanPath(target)), picture.width(), picture.height());
        }
    }

    QString m_docs;
    QString m_help;
};

/// A small landscape of our own to convert: sky, sun, hills, a house.
QImage landscape()
{
    QImage image(96, 64, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 44);
    sky.setColorAt(0, QColor(0x2a, 0x6f, 0xd6));
    sky.setColorAt(0.7, QColor(0x8e, 0xc8, 0xf4));
    sky.setColorAt(1, QColor(0xff, 0xd8, 0x9a));
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(QPointF(72, 16), 11);
    sun.setColorAt(0, QColor(0xff, 0xf6, 0xb0));
    sun.setColorAt(0.7, QColor(0xff, 0xc8, 0x2e));
    sun.setColorAt(1, QColor(0xff, 0x9d, 0x1e, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(72, 16), 11, 11);
    painter.setBrush(QColor(0x3f, 0x9a, 0x45));
    painter.drawEllipse(QRectF(-30, 36, 90, 50));
    painter.setBrush(QColor(0x2e, 0x7d, 0x36));
    painter.drawEllipse(QRectF(40, 40, 90, 44));
    painter.setBrush(QColor(0xf4, 0xf0, 0xe6));
    painter.drawRect(QRectF(22, 36, 20, 14));
    QPainterPath roof;
    roof.moveTo(19, 37);
    roof.lineTo(32, 27);
    roof.lineTo(45, 37);
    roof.closeSubpath();
    painter.setBrush(QColor(0xc6, 0x3b, 0x2f));
    painter.drawPath(roof);
    painter.setBrush(QColor(0x7a, 0x4a, 0x24));
    painter.drawRect(QRectF(29, 42, 6, 8));
    painter.end();
    return image;
}

struct Options {
    QString appDir = QStringLiteral(MARQUETRIX_APP_DIR);
    QString docs;
    QString help;
};

Options parse(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (i + 1 >= arguments.size())
            die(QStringLiteral("%1 needs a folder").arg(argument));
        const QString value = arguments[++i];
        if (argument == QLatin1String("--app-dir"))
            options.appDir = value;
        else if (argument == QLatin1String("--docs"))
            options.docs = value;
        else if (argument == QLatin1String("--help"))
            options.help = value;
        else
            die(QStringLiteral("unknown argument %1").arg(argument));
    }
    if (options.docs.isEmpty() || options.help.isEmpty())
        die(QStringLiteral("usage: marquetrix-screenshots [--app-dir DIR] --docs DIR --help DIR"));
    for (const QString& folder : {options.docs, options.help}) {
        if (!QDir().mkpath(folder))
            die(QStringLiteral("cannot create %1").arg(folder));
    }
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marquetrix"));
    QApplication::setWindowIcon(Artwork::AppIcon());
    const Options options = parse(QApplication::arguments());
    const Camera camera(options.docs, options.help);

    // Nothing leaves the program: documents are recorded, questions answered Yes, error boxes collected.
    std::vector<QString> opened;
    DesktopOpener::SetRecorder([&opened](const QUrl& url) { opened.push_back(url.toString()); });
    SetMessageHook([](const ShownMessage& message) {
        std::fprintf(stderr, "message box: %s\n", qPrintable(message.text));
        return 6;
    });
    std::vector<QString> errors;
    ErrorGuard::SetBoxHandler([&errors](const QString& text) {
        std::fprintf(stderr, "error box: %s\n", qPrintable(text));
        errors.push_back(text);
    });

    QString appDir = QFileInfo(options.appDir).absoluteFilePath();
    if (!appDir.endsWith(QLatin1Char('/')))
        appDir += QLatin1Char('/');
    TfrmMain window(appDir.toStdString());
    window.show();
    // Keep the mouse off the window, so that no button is drawn hot.
    QCursor::setPos(window.screen(), QPoint(0, 0));
    settle(800);

    GroupBar* bar = need<GroupBar>(&window, "RzGroupBar1");
    const auto item = [&bar](const char* group, int index) {
        need<GroupBarGroup>(bar, group)->clickItem(index);
        settle(200);
    };

    // The gallery as the program opens: category 1, picture 1; then a few pictures on in the animals.
    camera.take(&window, QStringLiteral("main"));
    item("RzGroup1", 1);
    for (int i = 0; i < 2; ++i)
        need<QAbstractButton>(&window, "cmdPicNext")->click();
    camera.take(&window, QStringLiteral("gallery"));

    // The picture box's context menu on picture 1 of the people. The menu is a window of its own, so the screen is
    // photographed while it is open; the first entry that adds a picture is highlighted as if the mouse were on it.
    item("RzGroup1", 0);
    auto* box = need<QPlainTextEdit>(&window, "txtASCII");
    const QPoint click = box->viewport()->mapToGlobal(QPoint(box->viewport()->width() / 2, 60));
    QTimer::singleShot(500, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            die(QStringLiteral("the picture box opened no menu"));
        menu->setActiveAction(menu->actions().value(1));
        QTimer::singleShot(500, [&camera, &window, menu] {
            camera.takeScreen(window.frameGeometry().united(menu->geometry()), QStringLiteral("gallery-menu"), true);
            menu->close();
        });
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, box->viewport()->mapFromGlobal(click), click);
    QApplication::sendEvent(box->viewport(), &menuEvent);
    settle(200);

    // Two large pictures, which scroll in the box: the astronaut of the people at the top, and the Chinese knot of
    // the symbols scrolled halfway down.
    struct Large {
        int category;
        int picture;
        bool scrolled;
    };
    const Large large[] = {{0, 25, false}, {5, 50, true}};
    for (int i = 0; i < 2; ++i) {
        item("RzGroup1", large[i].category);
        for (int k = 1; k < large[i].picture; ++k)
            need<QAbstractButton>(&window, "cmdPicNext")->click();
        if (large[i].scrolled)
            box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum() / 2);
        camera.takeDocs(&window, QStringLiteral("gallery-large-%1").arg(i + 1));
    }

    // The converter after converting a picture of our own.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/Pictures-XXXXXX"));
    if (!work.isValid())
        die(QStringLiteral("no temporary folder"));
    const QString bitmap = work.filePath(QStringLiteral("landscape.bmp"));
    const QString page = work.filePath(QStringLiteral("landscape.htm"));
    if (!landscape().save(bitmap, "BMP"))
        die(QStringLiteral("cannot write %1").arg(bitmap));
    FileDialogs::SetAnswerer(
        [&](const FileDialogs::Request& request) -> std::optional<QString> { return request.save ? page : bitmap; });
    item("RzGroup2", 0);
    need<QAbstractButton>(&window, "cmdImgPath")->click();
    need<QAbstractButton>(&window, "cmdHtmlPath")->click();
    need<QAbstractButton>(&window, "cmdImgConvert")->click();
    if (QFileInfo(page).size() == 0)
        die(QStringLiteral("the conversion wrote no page"));
    camera.take(&window, QStringLiteral("converter"));

    // The banner maker with a greeting in a font that fits the box.
    item("RzGroup2", 1);
    need<QLineEdit>(&window, "txtToolText")->setText(QStringLiteral("Hello 2027"));
    need<QComboBox>(&window, "cmdToolType")->setCurrentIndex(5);
    need<QAbstractButton>(&window, "cmdToolConvert")->click();
    if (need<QPlainTextEdit>(&window, "txtToolTextR")->toPlainText().trimmed().isEmpty())
        die(QStringLiteral("the banner is empty"));
    camera.take(&window, QStringLiteral("banner"));

    // The same panel with figlet's standard font, when figlet's fonts are installed.
    if (const int standard = need<QComboBox>(&window, "cmdToolType")->findText(QStringLiteral("standard"));
        standard >= 0) {
        need<QComboBox>(&window, "cmdToolType")->setCurrentIndex(standard);
        need<QLineEdit>(&window, "txtToolText")->setText(QStringLiteral("Marquetrix"));
        need<QAbstractButton>(&window, "cmdToolConvert")->click();
        if (need<QPlainTextEdit>(&window, "txtToolTextR")->toPlainText().trimmed().isEmpty())
            die(QStringLiteral("the FIGlet banner is empty"));
        camera.take(&window, QStringLiteral("banner-figlet"), true);
    } else {
        std::fprintf(stderr, "figlet's fonts are not installed: no picture of a FIGlet banner\n");
    }

    // The same panel with an installed Chinese font: "#" for every pixel, then each glyph drawn with itself.
    auto* fonts = need<QComboBox>(&window, "cmdToolType");
    const auto systemBanner = [&](const QString& text, const QString& fill, bool self, const QString& name) {
        SystemFontChoice choice;
        choice.family = QStringLiteral("WenQuanYi Zen Hei");
        choice.fill = fill;
        choice.fillSelf = self;
        SystemFontDialog::SetAnswerer([choice](const SystemFontChoice&) { return choice; });
        fonts->setCurrentIndex(fonts->count() - 1);
        Q_EMIT fonts->activated(fonts->count() - 1);
        need<QLineEdit>(&window, "txtToolText")->setText(text);
        need<QAbstractButton>(&window, "cmdToolConvert")->click();
        if (need<QPlainTextEdit>(&window, "txtToolTextR")->toPlainText().trimmed().isEmpty())
            die(QStringLiteral("the system-font banner is empty"));
        camera.take(&window, name, true);
    };
    systemBanner(QStringLiteral("中文 Marquetrix"), QStringLiteral("#"), false, QStringLiteral("banner-system"));
    systemBanner(QStringLiteral("福"), QString(), true, QStringLiteral("banner-system-self"));
    SystemFontDialog::SetAnswerer({});

    // The About panel, then the help item, which opens the document and leaves the panel in front.
    item("RzGroup3", 0);
    camera.take(&window, QStringLiteral("about"));
    item("RzGroup3", 1);

    for (const QString& url : opened)
        std::printf("opened: %s\n", qPrintable(url));
    if (!errors.empty())
        die(QStringLiteral("%1 error box(es) appeared; the pictures would show a failure").arg(errors.size()));
    return 0;
}
