/*
 * Sets up the banner tool: a text line, a list of six built-in banner fonts plus one
 * installed-font entry, Convert and Copy buttons, and a fixed-width result box. Convert either
 * sends the encoded text to MakeBanner with the font file picked by list index, or sends it to
 * DrawSystemFontBanner with the installed-font settings that were chosen. Choosing the
 * installed-font entry opens SystemFontDialog, and the choice stays in m_systemFont for later
 * conversions. Copy puts the box's rows on the clipboard, each ended with the platform's line end.
 */
#include "forms/BannerPanel.h"

#include "banner/BannerComposer.h"
#include "banner/SystemFontBanner.h"
#include "forms/Clipboard.h"
#include "forms/Common.h"
#include "forms/ErrorGuard.h"
#include "forms/Messages.h"
#include "forms/PictureButton.h"
#include "forms/UiFonts.h"
#include "text/CodePage.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <limits>

using namespace marquetrix;

namespace {

template <typename Widget> Widget* place(Widget* widget, const char* name, QRect geometry)
{
    // Returning the widget with its own type lets the caller store it straight into a member of
    // that type.
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

/// The box's text for the clipboard: every row followed by the platform's line end; an empty box gives nothing.
QString clipboardText(const QString& shown)
{
    if (shown.isEmpty())
        return {};
    // For example, "a\nb\n" splits into "a", "b" and "", the empty last part is dropped, and each
    // remaining row gets PlatformLineEnd.
    QStringList rows = shown.split(QLatin1Char('\n'));
    // A final line break closes the last row; it opens no further one.
    if (shown.endsWith(QLatin1Char('\n')))
        rows.removeLast();
    QString text;
    for (const QString& row : rows)
        text += row + QLatin1String(PlatformLineEnd);
    return text;
}

/// Marks the font list's entry that draws with an installed font, wherever other entries put it.
const QString SystemFontEntry = QStringLiteral("system-font");

} // namespace

BannerPanel::BannerPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnToolText"));
    resize(529, 401);
    setFont(UiFonts::Window());

    m_label4 = place(new QLabel(tr("已转换文本:"), this), "Label4", {8, 8, 95, 14});
    m_txtToolText = place(new QLineEdit(this), "txtToolText", {112, 4, 409, 22});
    // Qt's default cuts typed or pasted text at 32767 characters; the banner maker takes any length.
    m_txtToolText->setMaxLength(std::numeric_limits<int>::max());
    m_label5 = place(new QLabel(tr("经典字符:"), this), "Label5", {8, 34, 97, 14});

    m_cmdToolType = place(new QComboBox(this), "cmdToolType", {112, 32, 129, 21});
    m_cmdToolType->setEditable(false);
    m_cmdToolType->addItems(
        {tr("类型 1 (小写)"), tr("类型 2"), tr("类型 3 (大写)"), tr("类型 4"), tr("类型 5 (大写)"), tr("类型 6")});
    m_cmdToolType->addItem(tr("系统字体…"), SystemFontEntry);
    m_cmdToolType->setCurrentIndex(0);

    m_cmdToolConvert = place(new PictureButton(tr("转换"), QSize(89, 26), this), "cmdToolConvert", {336, 32, 89, 26});
    m_cmdToolCopy = place(new PictureButton(tr("复制"), QSize(89, 26), this), "cmdToolCopy", {432, 32, 89, 26});

    m_txtToolTextR = place(new QPlainTextEdit(this), "txtToolTextR", {8, 64, 513, 337});
    m_txtToolTextR->setFont(UiFonts::Fixed());
    // No wrapping and a fixed-width font keep each banner row on one line with its columns
    // aligned.
    m_txtToolTextR->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtToolTextR->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtToolTextR->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(m_cmdToolConvert, &QPushButton::clicked, this, &BannerPanel::cmdToolConvertClick);
    connect(m_cmdToolCopy, &QPushButton::clicked, this, &BannerPanel::cmdToolCopyClick);
    connect(m_cmdToolType, &QComboBox::activated, this, &BannerPanel::cmdToolTypeActivated);
}

void BannerPanel::cmdToolConvertClick()
{
    ErrorGuard::Run([this] {
        const QString typed = m_txtToolText->text();
        if (typed.isEmpty()) {
            // An empty text only shows the notice and leaves the result box as it was.
            ShowNotice(QString::fromLatin1(EmptyTextNotice));
            return;
        }
        if (systemFontChosen()) {
            convertWithSystemFont(typed);
            return;
        }
        // The box is cleared before MakeBanner runs, so a refused font leaves it empty.
        m_txtToolTextR->clear();
        Banner banner;
        try {
            // Only the built-in entries (indexes 0 to 5) reach this point, because the
            // installed-font entry returned above; the index selects the font file under the
            // application's Fonts folder.
            banner =
                MakeBanner(EncodeText(typed), FontFileName(Common::AppFile("Fonts"), m_cmdToolType->currentIndex()));
        } catch (const FontRefused& refused) {
            ShowNotice(QString::fromLatin1(refused.what()));
            return;
        }
        // A banner can carry a notice and still have text, and in that case both are shown.
        if (banner.Notice)
            ShowNotice(QString::fromStdString(*banner.Notice));
        QString shown = DecodeText(banner.Text, banner.Encoding);
        // The decoded text's CR LF pairs become single line breaks for the box, and clipboardText
        // writes the platform's line ends back on copy.
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_txtToolTextR->setPlainText(shown);
    });
}

void BannerPanel::cmdToolCopyClick()
{
    ErrorGuard::Run([this] { PutOnClipboard(clipboardText(m_txtToolTextR->toPlainText())); });
}

void BannerPanel::cmdToolTypeActivated(int index)
{
    if (!systemFontChosen()) {
        // Only built-in choices are remembered, so cancelling a first installed-font choice can
        // return to the last built-in one.
        m_previousType = index;
        return;
    }
    // Cancelling the first choice leaves the list on the font it showed before.
    if (!chooseSystemFont() && !m_systemFont)
        m_cmdToolType->setCurrentIndex(m_previousType);
}

bool BannerPanel::systemFontChosen() const
{
    return m_cmdToolType->currentData().toString() == SystemFontEntry;
}

bool BannerPanel::chooseSystemFont()
{
    // The dialog opens on the last choice, or on default settings the first time.
    std::optional<SystemFontChoice> choice = SystemFontDialog::Ask(this, m_systemFont.value_or(SystemFontChoice{}));
    if (!choice)
        return false;
    // A cancelled dialog returned above, so any earlier choice is kept.
    m_systemFont = std::move(choice);
    return true;
}

void BannerPanel::convertWithSystemFont(const QString& typed)
{
    // When no font has been chosen yet, the user is asked first; cancelling converts nothing and
    // leaves the box untouched.
    if (!m_systemFont && !chooseSystemFont())
        return;
    m_txtToolTextR->clear();
    SystemFontRequest request;
    request.Family = m_systemFont->family.toStdString();
    request.PixelSize = m_systemFont->pixelSize;
    request.Fill = m_systemFont->fill.toStdString();
    request.FillSelf = m_systemFont->fillSelf;
    request.Square = m_systemFont->square;
    const SystemFontBanner banner = DrawSystemFontBanner(typed.toStdString(), request);
    QString shown;
    for (const std::string& row : banner.Rows)
        shown += QString::fromStdString(row) + QLatin1Char('\n');
    m_txtToolTextR->setPlainText(shown);
    // Characters the font lacks are reported only after the drawn rows are shown.
    if (!banner.Missing.empty())
        ShowNotice(QString::fromStdString(MissingCharactersNotice(request.Family, banner.Missing)));
}
