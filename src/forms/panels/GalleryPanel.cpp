/*
 * Drives the gallery panel by wiring its buttons, spin box, slider and picture-box actions to the
 * Navigator m_nav. Each user action runs through run(): the error guard catches anything thrown,
 * and sync() afterwards copies the navigator's count, position, button states and picture text
 * into the controls. Additions and deletions change the library through refuseAsNotice, which
 * turns an input refusal or a busy library into a notice and lets other errors reach the guard.
 * The shared Common::PicIndex, GroupId and GroupFile pick the category and picture that the
 * deletion, paste, import and export work on.
 */
#include "forms/panels/GalleryPanel.h"
#include "ui_GalleryPanel.h"

#include "core/Categories.h"
#include "core/Error.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "forms/desktop/Clipboard.h"
#include "forms/dialogs/FileDialogs.h"
#include "forms/shell/Common.h"
#include "forms/shell/CoreMessages.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"
#include "forms/shell/UiFonts.h"
#include "forms/widgets/FocusRing.h"
#include "forms/widgets/PictureButton.h"
#include "forms/widgets/SpinBox.h"
#include "forms/widgets/VSlider.h"
#include "library/LibraryEdits.h"
#include "library/LibraryTransaction.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolTip>

namespace {

// Runs at the end of a scope, also when it is left by an exception.
class AtExit {
public:
    explicit AtExit(std::function<void()> action) : m_action(std::move(action)) {}
    // The action runs in the destructor, so it fires both on a normal return and while an
    // exception unwinds the scope.
    ~AtExit() { m_action(); }
    // Copying is deleted so that no copy could run the action a second time.
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    std::function<void()> m_action;
};

} // namespace

GalleryPanel::GalleryPanel(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::GalleryPanel>()), m_nav(Common::Gallery)
{
    // The program's font and colours, which a Designer file cannot name; the controls made next inherit them.
    UiFonts::ApplyPanelLook(this);
    ui->setupUi(this);
    FocusRing::Attach(ui->txtASCII);
    // Captions fit their text in the window's language.
    for (QLabel* caption : {ui->Label14, ui->Label15})
        caption->adjustSize();

    ui->txtASCII->setFont(UiFonts::Fixed());
    ui->txtASCII->setWordWrapMode(QTextOption::NoWrap);
    // The picture box takes the tooltip's background and text colours.
    QPalette tooltip = ui->txtASCII->palette();
    tooltip.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    tooltip.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    ui->txtASCII->setPalette(tooltip);

    // The navigator's copy and automatic copy put their text on the clipboard through this
    // function.
    m_nav.putClipboard = PutOnClipboard;
    // The spin box and slider hand their changes to this runner, so those changes are guarded and
    // followed by a sync like the buttons' changes.
    const auto runner = [this](const std::function<void()>& change) { run(change); };
    ui->txtPicNow->bind(&m_nav.spin(), runner);
    ui->tBar->bind(&m_nav.slider(), runner);

    ErrorGuard::Connect(ui->cmdPicFirst, &QPushButton::clicked, this, &GalleryPanel::cmdPicFirstClick);
    ErrorGuard::Connect(ui->cmdPicPrevious, &QPushButton::clicked, this, &GalleryPanel::cmdPicPreviousClick);
    ErrorGuard::Connect(ui->cmdPicNext, &QPushButton::clicked, this, &GalleryPanel::cmdPicNextClick);
    ErrorGuard::Connect(ui->cmdPicLast, &QPushButton::clicked, this, &GalleryPanel::cmdPicLastClick);
    ErrorGuard::Connect(ui->cmdPicCopy, &QPushButton::clicked, this, &GalleryPanel::cmdPicCopyClick);
    ErrorGuard::Connect(ui->cmdDBDelete, &QPushButton::clicked, this, &GalleryPanel::cmdDBDeleteClick);
    ErrorGuard::Connect(ui->chkAuto, &QCheckBox::toggled, this, [this](bool on) { m_nav.setAutoCopy(on); });
    setUpPictureMenu();
    // m_shownVersion starts at the largest value, so this first sync writes the picture text
    // unless the navigator's version already equals it.
    sync();
}

GalleryPanel::~GalleryPanel() = default;

void GalleryPanel::setUpPictureMenu()
{
    const auto add = [this](const char* name, const QString& text, QKeySequence::StandardKey key,
                            void (GalleryPanel::*handler)()) {
        // The picture box parents each action, so the box owns it.
        auto* action = new QAction(text, ui->txtASCII);
        action->setObjectName(QString::fromLatin1(name));
        // UnknownKey marks an entry that has no key: import and export.
        if (key != QKeySequence::UnknownKey) {
            // Shown in the menu; the picture box's key filter does the work, so that its own copy keeps a selection.
            action->setShortcut(key);
            // A widget shortcut applies only while the picture box has focus.
            action->setShortcutContext(Qt::WidgetShortcut);
            action->setShortcutVisibleInContextMenu(true);
        }
        ErrorGuard::Connect(action, &QAction::triggered, this, handler);
        // With the ActionsContextMenu policy, the menu lists the actions in the order they are
        // added here.
        ui->txtASCII->addAction(action);
        return action;
    };
    // Only the three keyed actions are kept, because pictureKeyAction maps keys back to them.
    m_copyAction = add("mnuPicCopy", tr("复制"), QKeySequence::Copy, &GalleryPanel::cmdPicCopyClick);
    m_pasteAction = add("mnuPicPaste", tr("粘贴为新图片"), QKeySequence::Paste, &GalleryPanel::mnuPicPasteClick);
    add("mnuPicImport", tr("从文件导入…"), QKeySequence::UnknownKey, &GalleryPanel::mnuPicImportClick);
    m_deleteAction = add("mnuPicDelete", tr("删除此图片"), QKeySequence::Delete, &GalleryPanel::mnuPicDeleteClick);
    add("mnuCategoryExport", tr("导出分类…"), QKeySequence::UnknownKey, &GalleryPanel::mnuCategoryExportClick);
    ui->txtASCII->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The filter catches Copy, Paste and Delete before the box's own editing handles them.
    ui->txtASCII->installEventFilter(this);
}

QAction* GalleryPanel::pictureKeyAction(const QKeyEvent& key) const
{
    if (key.matches(QKeySequence::Copy))
        return m_copyAction;
    if (key.matches(QKeySequence::Paste))
        return m_pasteAction;
    if (key.matches(QKeySequence::Delete))
        return m_deleteAction;
    return nullptr;
}

// Both ShortcutOverride and the following KeyPress are taken, so the key never reaches the box's
// own text handling, for example a paste into the text or a deleted character. All other keys and
// all other watched objects pass on.
bool GalleryPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched != ui->txtASCII || !keyEvent)
        return QWidget::eventFilter(watched, event);
    QAction* action = pictureKeyAction(*static_cast<QKeyEvent*>(event));
    if (action == nullptr)
        return QWidget::eventFilter(watched, event);
    // Taking the override makes the key arrive here as a key press instead of firing a shortcut.
    event->accept();
    // The action fires only on KeyPress, so each press triggers it once even though the override
    // was also taken.
    if (event->type() == QEvent::KeyPress) {
        // A selection is copied as the box always did; without one the key copies the picture as the button does.
        if (action == m_copyAction && ui->txtASCII->textCursor().hasSelection())
            ui->txtASCII->copy();
        else
            action->trigger();
    }
    return true;
}

void GalleryPanel::run(const std::function<void()>& handler)
{
    // The AtExit sits inside the guarded lambda, so sync runs as an exception leaves handler,
    // before the guard receives it.
    ErrorGuard::Run([this, &handler] {
        const AtExit refresh([this] { sync(); });
        handler();
    });
}

void GalleryPanel::sync()
{
    ui->labTRCount->setText(QString::fromStdString(m_nav.countText()));
    ui->labTRCount->adjustSize();
    ui->txtPicNow->syncFromModel();
    ui->tBar->syncFromModel();
    ui->cmdPicPrevious->setEnabled(m_nav.previousEnabled());
    ui->cmdPicNext->setEnabled(m_nav.nextEnabled());
    // The text is replaced only when the picture changed, so a sync that leaves the same picture
    // keeps the box's selection and scroll position.
    if (m_shownVersion != m_nav.pictureVersion()) {
        m_shownVersion = m_nav.pictureVersion();
        QString text = m_nav.pictureText();
        // One trailing newline is dropped so that the box does not end in an empty line;
        // "ab\ncd\n" shows as "ab\ncd".
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        ui->txtASCII->setPlainText(text);
    }
}

// This method is not guarded, so any failure is thrown to the caller, but the controls are still
// synced first.
void GalleryPanel::StartUpLoad()
{
    const AtExit refresh([this] { sync(); });
    m_nav.StartUpLoad(Common::LibraryFolder());
}

void GalleryPanel::LoadGroup()
{
    const AtExit refresh([this] { sync(); });
    m_nav.LoadGroup();
}

void GalleryPanel::ShowPicture()
{
    const AtExit refresh([this] { sync(); });
    m_nav.ShowPicture();
}

void GalleryPanel::cmdPicFirstClick()
{
    // Each navigation button changes only the navigator; run adds the guard and the sync.
    run([this] { m_nav.first(); });
}

void GalleryPanel::cmdPicPreviousClick()
{
    run([this] { m_nav.previous(); });
}

void GalleryPanel::cmdPicNextClick()
{
    run([this] { m_nav.next(); });
}

void GalleryPanel::cmdPicLastClick()
{
    run([this] { m_nav.last(); });
}

void GalleryPanel::cmdPicCopyClick()
{
    run([this] { m_nav.copy(); });
}

void GalleryPanel::mnuPicDeleteClick()
{
    // "This picture" is the one on screen: after the slider or the number box moved, the buttons' own position
    // (which the deletion removes) is brought up to it first.
    Common::PicIndex = static_cast<std::int32_t>(m_nav.spin().value());
    cmdDBDeleteClick();
}

void GalleryPanel::cmdDBDeleteClick()
{
    run([this] {
        // Answering No returns without a change, but the sync still runs.
        if (AskConfirm(tr("Do you really want to delete the record from the library?")) == Answer::No)
            return;
        // The position is read into locals before the deletion, because its hook lets pending
        // events run and other handlers could change the shared values in the meantime.
        // AfterDeletion then receives the values the deletion used.
        const std::int32_t n = Common::PicIndex;
        const std::int32_t group = Common::GroupId;
        const std::string file = Common::GroupFile;
        marquetrix::DeletionHooks hooks;
        // Let the window repaint once now that the question box has closed.
        hooks.betweenStatements = [] { QCoreApplication::processEvents(); };
        const bool deleted = refuseAsNotice(
            [&] { marquetrix::DeleteLibraryPicture(m_nav.catalogue(), Common::LibraryFolder(), group, n, hooks); });
        // After a refused deletion, the navigator is not told of any deletion.
        if (deleted)
            m_nav.AfterDeletion(group, file, n);
    });
}

bool GalleryPanel::refuseAsNotice(const std::function<void()>& change)
{
    // A refusal answers the user's own input and a busy library asks for patience: both are notices. What the
    // system could not do goes on to the error box.
    try {
        // Any exception other than these two propagates to the caller's error guard.
        change();
        return true;
    } catch (const marquetrix::FormatError& refusal) {
        ShowNotice(ErrorGuard::BoxText(CoreMessages::Shown(refusal)));
    } catch (const marquetrix::LibraryBusy& busy) {
        ShowNotice(ErrorGuard::BoxText(CoreMessages::Shown(busy)));
    }
    return false;
}

std::optional<marquetrix::AddedPictures>
GalleryPanel::addToLibrary(const std::function<marquetrix::AddedPictures()>& addition)
{
    // added is assigned only when the addition returns, so a refusal leaves it unused and nothing
    // is returned.
    marquetrix::AddedPictures added;
    if (!refuseAsNotice([&] { added = addition(); }))
        return std::nullopt;
    // The first new picture is shown only after a successful addition.
    m_nav.ShowAddedPicture(added.First);
    return added;
}

void GalleryPanel::mnuPicPasteClick()
{
    run([this] {
        addToLibrary([this] {
            // The clipboard text is converted to UTF-8 by toStdString and added to the category
            // named by Common::GroupId.
            const std::string text = QGuiApplication::clipboard()->text().toStdString();
            return marquetrix::AddPictureText(m_nav.catalogue(), Common::LibraryFolder(), Common::GroupId, text);
        });
    });
}

namespace {

QStringList textFileFilters()
{
    // The text filter comes first, so it is the one the dialog shows at first.
    return {GalleryPanel::tr("文本文件 (*.txt)"), GalleryPanel::tr("所有文件 (*)")};
}

// The caption of category number group in the window's language; empty for no category.
QString categoryCaption(std::int32_t group)
{
    // The categories are searched in order; the caption is translated in the "Categories" context,
    // and an unmatched number gives an empty string.
    for (const marquetrix::Category& category : marquetrix::Categories())
        if (category.Number == group)
            return QCoreApplication::translate("Categories", category.Caption);
    return {};
}

std::string localPath(const QString& path)
{
    return marquetrix::LocalPath(path);
}

} // namespace

void GalleryPanel::mnuPicImportClick()
{
    run([this] {
        const std::optional<QString> chosen =
            FileDialogs::Ask(this, {false, tr("从文件导入"), textFileFilters(), 0, QString()});
        if (!chosen || chosen->isEmpty())
            return;
        // The path is converted once and captured by value, before the addition runs.
        const std::optional<marquetrix::AddedPictures> added = addToLibrary([this, file = localPath(*chosen)] {
            return marquetrix::ImportPictureFile(m_nav.catalogue(), Common::LibraryFolder(), Common::GroupId, file);
        });
        // The file's pictures are shown at once; the notice says where they went, as export says where it wrote.
        if (!added)
            return;
        const QString file = QDir::toNativeSeparators(*chosen);
        const QString category = categoryCaption(Common::GroupId);
        // Example: with First 12 and Count 3, the notice reads "pictures 12 to 14".
        if (added->Count == 1)
            ShowNotice(
                tr("The picture in \"%1\" is now picture %2 of \"%3\".").arg(file).arg(added->First).arg(category));
        else
            ShowNotice(tr("The %1 pictures in \"%2\" are now pictures %3 to %4 of \"%5\".")
                           .arg(added->Count)
                           .arg(file)
                           .arg(added->First)
                           .arg(added->First + added->Count - 1)
                           .arg(category));
    });
}

void GalleryPanel::mnuCategoryExportClick()
{
    run([this] {
        const std::optional<QString> chosen =
            FileDialogs::Ask(this, {true, tr("导出分类"), textFileFilters(), 0, QStringLiteral("txt"),
                                    categoryCaption(Common::GroupId) + QStringLiteral(".txt")});
        if (!chosen || chosen->isEmpty())
            return;
        // An existing file is replaced only after the user agrees.
        if (!MayReplaceFile(*chosen))
            return;
        // The export is not wrapped in refuseAsNotice, so any error it throws goes to the error
        // box through run's guard.
        marquetrix::ExportCategoryFile(Common::LibraryFolder(), Common::GroupId, localPath(*chosen));
        ShowNotice(tr("The category was written to \"%1\".").arg(QDir::toNativeSeparators(*chosen)));
    });
}
