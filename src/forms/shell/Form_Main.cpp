/*
 * Builds the frameless main window from its Designer form, wires its title strip, minimise and
 * close buttons and the group bar on the left, and switches which of three overlapping stacks of
 * panels is shown. Each group-bar item reaches its own handler through a table of member-function
 * pointers. Category items set the shared Common::GroupId and Common::GroupFile before the gallery
 * reloads; tool and help items only bring a panel to the front. Focus is gated so that only the
 * front panel of the visible stack takes keys. FormCreate runs last in the constructor, under the
 * error guard, to set Common::AppPath and run the start-up load.
 */
#include "forms/shell/Form_Main.h"
#include "ui_Form_Main.h"

#include "core/Categories.h"
#include "core/Paths.h"
#include "forms/desktop/DesktopOpener.h"
#include "forms/desktop/FocusGate.h"
#include "forms/desktop/ScreenPlace.h"
#include "forms/desktop/WindowDrag.h"
#include "forms/panels/AboutPanel.h"
#include "forms/panels/ArtPanel.h"
#include "forms/panels/BannerPanel.h"
#include "forms/panels/ConverterPanel.h"
#include "forms/panels/GalleryPanel.h"
#include "forms/shell/Artwork.h"
#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/UiFonts.h"
#include "forms/widgets/GroupBar.h"
#include "forms/widgets/PictureButton.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QUrl>

// Cleared by the destructor only while it still points at the window being destroyed.
TfrmMain* frmMain = nullptr;

namespace {
// The pale blue window background, set through the palette so that the controls built by setupUi
// inherit it.
const QColor kWindow(0xF1, 0xFA, 0xFF);

// One translated caption per category, in the order of Categories(); in the first group the item
// at index n ends in chooseCategory(n).
QStringList categoryCaptions()
{
    QStringList captions;
    for (const marquetrix::Category& category : marquetrix::Categories())
        captions << QCoreApplication::translate("Categories", category.Caption);
    return captions;
}
} // namespace

TfrmMain::TfrmMain(std::string appFolder, StartUpLoader loader)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_appFolder(std::move(appFolder)),
      m_loader(std::move(loader))
{
    Artwork::Register();
    // The program's font and colours, which a Designer file cannot name; the controls made next inherit them.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindow);
    pal.setColor(QPalette::WindowText, UiFonts::TextColor());
    setPalette(pal);
    setFont(UiFonts::Window(12));
    // The Ui object is local: only the widget pointers copied into members below are kept after
    // the constructor, while the widgets themselves belong to this window.
    Ui::TfrmMain ui;
    ui.setupUi(this);
    Image1 = ui.Image1;
    imgTitleBar = ui.imgTitleBar;
    pnHelp = ui.pnHelp;
    pnTool = ui.pnTool;
    pnPicture = ui.pnPicture;
    pnHelpHelp = ui.pnHelpHelp;
    RzPanel1 = ui.RzPanel1;
    RzGroupBar1 = ui.RzGroupBar1;
    cmdMin = ui.cmdMin;
    cmdColse = ui.cmdColse;
    // The form's object names differ from the member names: pnASCII is the gallery, pnToolPic the
    // converter, pnToolText the banner and pnToolArt the art panel.
    m_gallery = ui.pnASCII;
    m_converter = ui.pnToolPic;
    m_banner = ui.pnToolText;
    m_art = ui.pnToolArt;
    // The text-art panel adds its pictures through the gallery's open catalogue.
    m_art->setCatalogueSource([this]() -> marquetrix::Catalogue& { return m_gallery->navigator().catalogue(); });
    m_about = ui.pnHelpAbout;
    // The help panel's caption fits its text in the window's language.
    ui.Label1->adjustSize();

    // A press on the title strip or on the About panel's logo starts the same window drag.
    ErrorGuard::Connect(imgTitleBar, &DragImage::pressed, this, &TfrmMain::imgTitleBarMouseDown);
    ErrorGuard::Connect(m_about, &AboutPanel::logoPressed, this, &TfrmMain::imgTitleBarMouseDown);
    buildGroupBar();
    // Only the gallery is seen at first: the controls of the covered panels take no focus.
    gateFocus(pnPicture, m_gallery);
    ErrorGuard::Connect(cmdMin, &QPushButton::clicked, this, &TfrmMain::cmdMinClick);
    ErrorGuard::Connect(cmdColse, &QPushButton::clicked, this, &TfrmMain::cmdColseClick);

    // The window is centred before FormCreate runs, so an error box raised there has the placed
    // window behind it.
    ScreenPlace::CentreOnScreen(*this);

    // An error while the window is made shows the error box and skips the rest of FormCreate; the window stays.
    ErrorGuard::Run([this] { FormCreate(); });
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
}

// Adds three groups to the bar, each with a caption, a background colour, its item texts and a
// handler table in item order.
void TfrmMain::buildGroupBar()
{
    RzPanel1->setPalette(palette());
    // The bar draws its captions (in bold) and items in the window font it is given.
    RzGroupBar1->setFont(UiFonts::Window(12));
    using Handler = void (TfrmMain::*)();
    struct GroupDesign {
        const char* name;
        QString caption;
        QColor colour;
        QStringList items;
        std::vector<Handler> handlers;
    };
    // Items and handlers pair by position: in the second group, items 0, 1 and 2 show the
    // converter, the banner and the art panel.
    const std::vector<GroupDesign> groups = {
        {"RzGroup1",
         tr("ASCII 艺术"),
         QColor(0xDE, 0xEF, 0xFF),
         categoryCaptions(),
         {&TfrmMain::RzGroup1Items0Click, &TfrmMain::RzGroup1Items1Click, &TfrmMain::RzGroup1Items2Click,
          &TfrmMain::RzGroup1Items3Click, &TfrmMain::RzGroup1Items4Click, &TfrmMain::RzGroup1Items5Click,
          &TfrmMain::RzGroup1Items6Click}},
        {"RzGroup2",
         tr("ASCII 工具"),
         QColor(0xD7, 0xE7, 0xF7),
         {tr("图像到HTML"), tr("艺术字符"), tr("图像到文本画")},
         {&TfrmMain::RzGroup2Items0Click, &TfrmMain::RzGroup2Items1Click, &TfrmMain::RzGroup2Items2Click}},
        {"RzGroup3",
         tr("帮助"),
         QColor(0xD0, 0xE0, 0xF0),
         {tr("关于"), tr("帮助")},
         {&TfrmMain::RzGroup3Items0Click, &TfrmMain::RzGroup3Items1Click}},
    };
    for (const GroupDesign& design : groups) {
        GroupBarGroup* group =
            RzGroupBar1->addGroup(QString::fromLatin1(design.name), design.caption, design.colour, design.items);
        // Copied into the lambda, which outlives the local groups vector.
        const std::vector<Handler> handlers = design.handlers;
        ErrorGuard::Connect(group, &GroupBarGroup::itemClicked, this, [this, handlers](int index) {
            // An index with no handler is ignored: with eight categories, item 7 of the first
            // group would do nothing, since that table holds seven handlers.
            if (index >= 0 && static_cast<size_t>(index) < handlers.size())
                (this->*handlers[static_cast<size_t>(index)])();
        });
    }
}

void TfrmMain::FormCreate()
{
    // For example, an appFolder of "/opt/m" becomes "/opt/m/"; an empty appFolder takes the
    // executable's folder; the slash is added only when it is missing, and an empty result stays
    // empty.
    Common::AppPath = m_appFolder.empty() ? marquetrix::ExecutableFolder() : m_appFolder;
    if (!Common::AppPath.empty() && Common::AppPath.back() != '/')
        Common::AppPath += '/';
    // A loader passed to the constructor replaces the gallery's own start-up load.
    if (m_loader)
        m_loader(*m_gallery);
    else
        m_gallery->StartUpLoad();
}

// Leaves only stack visible, raises front above its siblings and then gates the focus; front must
// be a panel directly inside stack.
void TfrmMain::showStack(QWidget* stack, QWidget* front)
{
    pnPicture->setVisible(stack == pnPicture);
    pnTool->setVisible(stack == pnTool);
    pnHelp->setVisible(stack == pnHelp);
    front->raise();
    gateFocus(stack, front);
}

void TfrmMain::gateFocus(QWidget* stack, QWidget* front)
{
    // The stacks and their panels lie on top of each other: only the panel in front takes the focus and keys.
    for (QWidget* s : {pnPicture, pnTool, pnHelp})
        for (QObject* child : s->children())
            if (auto* panel = qobject_cast<QWidget*>(child); panel && !panel->isWindow()) {
                // Only direct, non-window widget children of each stack are gated; showing the
                // banner, for instance, opens it and closes the converter, the art panel and every
                // panel of the other two stacks.
                if (s == stack && panel == front)
                    FocusGate::Open(panel);
                else
                    FocusGate::Close(panel);
            }
}

void TfrmMain::chooseCategory(int item)
{
    // item is not range-checked here; the seven item handlers pass 0 to 6. The gallery is shown
    // first, and GroupId and GroupFile are set before LoadGroup, which loads the category they
    // name.
    const marquetrix::Category& category = marquetrix::Categories()[static_cast<std::size_t>(item)];
    showStack(pnPicture, m_gallery);
    Common::GroupId = category.Number;
    Common::GroupFile = marquetrix::CategoryFile(Common::LibraryFolder().path(), category.Number);
    LoadGroup();
}

void TfrmMain::RzGroup1Items0Click()
{
    chooseCategory(0);
}

void TfrmMain::RzGroup1Items1Click()
{
    chooseCategory(1);
}

void TfrmMain::RzGroup1Items2Click()
{
    chooseCategory(2);
}

void TfrmMain::RzGroup1Items3Click()
{
    chooseCategory(3);
}

void TfrmMain::RzGroup1Items4Click()
{
    chooseCategory(4);
}

void TfrmMain::RzGroup1Items5Click()
{
    chooseCategory(5);
}

void TfrmMain::RzGroup1Items6Click()
{
    chooseCategory(6);
}

void TfrmMain::RzGroup2Items0Click()
{
    showStack(pnTool, m_converter);
}

void TfrmMain::RzGroup2Items1Click()
{
    showStack(pnTool, m_banner);
}

void TfrmMain::RzGroup2Items2Click()
{
    showStack(pnTool, m_art);
}

void TfrmMain::RzGroup3Items0Click()
{
    showStack(pnHelp, m_about);
}

void TfrmMain::RzGroup3Items1Click()
{
    // The help document opens in the desktop's viewer; the panels stay as they are.
    QUrl help = QUrl::fromLocalFile(QString::fromStdString(Common::AppFile("Marquetrix.html")));
    // For an English window the help opens at its "en" fragment, e.g. Marquetrix.html#en.
    if (Common::WindowLanguage == marquetrix::Language::English)
        help.setFragment(QStringLiteral("en"));
    DesktopOpener::Open(help);
}

void TfrmMain::LoadGroup()
{
    m_gallery->LoadGroup();
}

void TfrmMain::imgTitleBarMouseDown(QPoint pos)
{
    // WindowDrag::Choose picks the kind of drag from the press point and the window's width; Start
    // runs it on this window.
    WindowDrag::Start(this, WindowDrag::Choose(pos.x(), pos.y(), width()));
}

void TfrmMain::cmdMinClick()
{
    showMinimized();
}

void TfrmMain::cmdColseClick()
{
    // close() reaches closeEvent below.
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Every close is accepted, and closed() tells listeners that the program should end.
    event->accept();
    Q_EMIT closed();
}
