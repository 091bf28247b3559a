/*
 * Builds the gallery panel by hand at fixed positions and drives it from a marquetrix::Navigator
 * constructed from Common::Gallery. The spin box and the slider are bound to the navigator's
 * models, and each passes its changes through run, as the button handlers do. run wraps the work
 * in ErrorGuard::Run and calls sync when the work ends, also when an exception ends it. sync
 * copies the navigator's count, positions and button states into the controls, and copies the
 * picture text only when the picture version has changed. The public load methods also sync, but
 * they let exceptions reach their caller.
 */
#include "forms/GalleryPanel.h"

#include "core/Paths.h"
#include "forms/Clipboard.h"
#include "forms/Common.h"
#include "forms/ErrorGuard.h"
#include "forms/Messages.h"
#include "forms/PictureButton.h"
#include "forms/SpinBox.h"
#include "forms/UiFonts.h"
#include "forms/VSlider.h"
#include "library/LibraryTransaction.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>

namespace {

// Runs at the end of a scope, also when it is left by an exception.
class AtExit {
public:
    explicit AtExit(std::function<void()> action) : m_action(std::move(action)) {}
    // The action runs from the destructor, so it runs during stack unwinding as well as on a
    // normal return.
    ~AtExit() { m_action(); }
    // Copying is deleted so that one action cannot run twice from two copies.
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    std::function<void()> m_action;
};

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QPoint place)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(UiFonts::Window());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, UiFonts::TextColor());
    label->setPalette(palette);
    label->move(place);
    // Sized after the font is set, so the width fits the caption in the window font.
    label->adjustSize();
    return label;
}

PictureButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* button = new PictureButton(caption, place.size(), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->move(place.topLeft());
    return button;
}

} // namespace

GalleryPanel::GalleryPanel(QWidget* parent) : QWidget(parent), m_nav(Common::Gallery)
{
    setObjectName(QStringLiteral("pnASCII"));
    resize(529, 401);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xF1, 0xFA, 0xFF));
    setPalette(background);

    m_first = makeButton(this, "cmdPicFirst", tr("首个"), {8, 6, 54, 26});
    m_previous = makeButton(this, "cmdPicPrevious", tr("向前"), {64, 6, 54, 26});
    m_next = makeButton(this, "cmdPicNext", tr("向后"), {120, 6, 54, 26});
    m_last = makeButton(this, "cmdPicLast", tr("末个"), {176, 6, 54, 26});

    makeLabel(this, "Label14", tr("合计记录:"), {8, 40});
    m_count = makeLabel(this, "labTRCount", QStringLiteral("0"), {90, 40});
    makeLabel(this, "Label15", tr("当前记录:"), {254, 40});

    m_spin = new SpinBox(this);
    m_spin->setObjectName(QStringLiteral("txtPicNow"));
    m_spin->setGeometry(344, 38, 49, 21);
    m_spin->setFont(UiFonts::Window());

    m_box = new QPlainTextEdit(this);
    m_box->setObjectName(QStringLiteral("txtASCII"));
    m_box->setGeometry(8, 64, 389, 329);
    m_box->setReadOnly(true);
    m_box->setFont(UiFonts::Fixed());
    m_box->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_box->setWordWrapMode(QTextOption::NoWrap);
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette tooltip = m_box->palette();
    // The picture box takes the tooltip colours for its background and text.
    tooltip.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    tooltip.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    m_box->setPalette(tooltip);

    m_slider = new VSlider(this);
    m_slider->setObjectName(QStringLiteral("tBar"));
    m_slider->setGeometry(397, 56, 27, 345);

    m_copy = makeButton(this, "cmdPicCopy", tr("复制"), {432, 56, 89, 26});

    m_auto = new QCheckBox(tr("自动"), this);
    m_auto->setObjectName(QStringLiteral("chkAuto"));
    m_auto->setGeometry(432, 96, 81, 17);
    m_auto->setFont(UiFonts::Window());

    // Hidden here, but still connected below to the deletion handler.
    m_delete = makeButton(this, "cmdDBDelete", QStringLiteral("1"), {384, 6, 49, 25});
    m_delete->hide();

    // Controls that nothing shows, reads or handles.
    for (const char* name : {"cmdDBAdd", "cmdDBEdit", "RzBmpButton5"})
        makeButton(this, name, QString(), {0, 0, 54, 26})->hide();
    auto* unusedEdit = new QLineEdit(this);
    unusedEdit->setObjectName(QStringLiteral("RzEdit1"));
    unusedEdit->hide();

    m_nav.putClipboard = PutOnClipboard;
    // Changes made with the spin box or the slider get the same error guard and the same sync as
    // the buttons.
    const auto runner = [this](const std::function<void()>& change) { run(change); };
    m_spin->bind(&m_nav.spin(), runner);
    m_slider->bind(&m_nav.slider(), runner);

    connect(m_first, &QPushButton::clicked, this, [this] { cmdPicFirstClick(); });
    connect(m_previous, &QPushButton::clicked, this, [this] { cmdPicPreviousClick(); });
    connect(m_next, &QPushButton::clicked, this, [this] { cmdPicNextClick(); });
    connect(m_last, &QPushButton::clicked, this, [this] { cmdPicLastClick(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { cmdPicCopyClick(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { cmdDBDeleteClick(); });
    // The auto check box sets the navigator's auto-copy directly, with no guard and no sync.
    connect(m_auto, &QCheckBox::toggled, this, [this](bool on) { m_nav.setAutoCopy(on); });
    // Fills the controls from the navigator's state before anything has been clicked.
    sync();
}

void GalleryPanel::run(const std::function<void()>& handler)
{
    ErrorGuard::Run([this, &handler] {
        // Declared before the handler runs, so sync follows both a normal return and an exception
        // that ErrorGuard::Run then catches.
        const AtExit refresh([this] { sync(); });
        handler();
    });
}

void GalleryPanel::sync()
{
    m_count->setText(QString::fromStdString(m_nav.countText()));
    // Resized so that a longer count such as "1234" is not clipped.
    m_count->adjustSize();
    m_spin->syncFromModel();
    m_slider->syncFromModel();
    m_previous->setEnabled(m_nav.previousEnabled());
    m_next->setEnabled(m_nav.nextEnabled());
    // m_shownVersion starts at the largest 64-bit value, so the first sync fills the box, and
    // later syncs leave an unchanged picture and its scroll position alone.
    if (m_shownVersion != m_nav.pictureVersion()) {
        m_shownVersion = m_nav.pictureVersion();
        QString text = m_nav.pictureText();
        // Only one trailing newline is dropped, so the box does not end with an empty line.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        m_box->setPlainText(text);
    }
}

void GalleryPanel::StartUpLoad()
{
    // Unlike the click handlers, there is no error guard here: the exception goes to the caller,
    // and the controls are still synced.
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
    run([this] { m_nav.cmdPicFirstClick(); });
}

void GalleryPanel::cmdPicPreviousClick()
{
    run([this] { m_nav.cmdPicPreviousClick(); });
}

void GalleryPanel::cmdPicNextClick()
{
    run([this] { m_nav.cmdPicNextClick(); });
}

void GalleryPanel::cmdPicLastClick()
{
    run([this] { m_nav.cmdPicLastClick(); });
}

void GalleryPanel::cmdPicCopyClick()
{
    run([this] { m_nav.cmdPicCopyClick(); });
}

void GalleryPanel::cmdDBDeleteClick()
{
    run([this] {
        if (AskConfirm(tr("Do you really want to delete the record from the library?")) == Answer::No)
            return;
        // Copies of the shared index, category and file are taken before the deletion, and the
        // same values then go to AfterDeletion.
        const std::int32_t n = Common::PicIndex;
        const std::int32_t group = Common::GroupId;
        const std::string file = Common::GroupFile;
        marquetrix::DeletionHooks hooks;
        // Let the window repaint once now that the question box has closed.
        hooks.betweenStatements = [] { QCoreApplication::processEvents(); };
        // Works in the navigator's catalogue and gets a temporary file path inside the library
        // folder.
        marquetrix::DeletePicture(m_nav.catalogue(), file, group, n,
                                  marquetrix::JoinPath(Common::LibraryFolder(), "tttt.tmp"), hooks);
        m_nav.AfterDeletion(group, file, n);
    });
}
