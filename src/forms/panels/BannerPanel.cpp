#include "forms/panels/BannerPanel.h"
#include "ui_BannerPanel.h"

#include "banner/BannerComposer.h"
#include "banner/FigletFont.h"
#include "banner/FigletFontFolders.h"
#include "banner/FigletLayout.h"
#include "banner/SystemFontBanner.h"
#include "forms/desktop/Clipboard.h"
#include "forms/desktop/TextBoxKeys.h"
#include "forms/shell/Common.h"
#include "forms/shell/CoreMessages.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"
#include "forms/shell/UiFonts.h"
#include "forms/widgets/PictureButton.h"
#include "library/LibraryFolder.h"
#include "text/CodePage.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace marquetrix;

namespace {

/// The box's text for the clipboard: every row followed by the platform's line end; an empty box gives nothing.
QString clipboardText(const QString& shown)
{
    if (shown.isEmpty())
        return {};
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

/// Where a FIGlet entry keeps the file of its font.
constexpr int FigletPathRole = Qt::UserRole + 1;

/// The folders FIGlet fonts are looked up in, the same as the tool's: the user's first, then figlet's.
std::vector<std::string> figletFontFolders()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return FigletFontFoldersFor(data ? data : "", home ? home : "");
}

} // namespace

BannerPanel::BannerPanel(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::BannerPanel>())
{
    // The program's fonts, which a Designer file cannot name; the controls made next inherit the window font. The
    // edit box takes text of any length: its Designer file lifts Qt's default cut at 32767 characters.
    setFont(UiFonts::Window());
    ui->setupUi(this);
    // The last entry draws with an installed font; the entries before it come from the Designer file.
    ui->cmdToolType->addItem(tr("系统字体…"), SystemFontEntry);
    // FIGlet fonts found on this computer stand between our six and that last entry.
    addFigletFonts();
    ui->txtToolTextR->setFont(UiFonts::Fixed());
    // Tab leaves the banner box as it leaves every one-line box; Ctrl+Tab writes a tab into it.
    TextBoxKeys::TabMovesFocus(ui->txtToolTextR);

    ErrorGuard::Connect(ui->cmdToolConvert, &QPushButton::clicked, this, &BannerPanel::cmdToolConvertClick);
    ErrorGuard::Connect(ui->cmdToolCopy, &QPushButton::clicked, this, &BannerPanel::cmdToolCopyClick);
    ErrorGuard::Connect(ui->cmdToolType, &QComboBox::activated, this, &BannerPanel::cmdToolTypeActivated);
}

BannerPanel::~BannerPanel() = default;

void BannerPanel::cmdToolConvertClick()
{
    const QString typed = ui->txtToolText->text();
    if (typed.isEmpty()) {
        ShowNotice(QString::fromLatin1(EmptyTextNotice));
        return;
    }
    if (systemFontChosen()) {
        convertWithSystemFont(typed);
        return;
    }
    if (const QVariant figlet = ui->cmdToolType->currentData(FigletPathRole); figlet.isValid()) {
        convertWithFiglet(typed, figlet.toByteArray());
        return;
    }
    ui->txtToolTextR->clear();
    ui->txtToolTextR->setFont(UiFonts::Fixed());
    Banner banner;
    try {
        banner = MakeBanner(EncodeBannerText(typed), FontFileName(Common::AppFile(LibraryFolder::FontsFolderName),
                                                                  ui->cmdToolType->currentIndex()));
    } catch (const FontRefused& refused) {
        ShowNotice(CoreMessages::Shown(refused));
        return;
    }
    if (banner.Notice)
        ShowNotice(QString::fromStdString(*banner.Notice));
    QString shown = DecodeText(banner.Text, banner.Encoding);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ui->txtToolTextR->setPlainText(shown);
    // Characters beyond ASCII that the font cannot draw add nothing; the user is told which they were.
    if (!banner.Missing.empty()) {
        std::vector<std::string> missing;
        for (const std::string& character : banner.Missing)
            missing.push_back(DecodeText(character, TextEncoding::Gb18030).toStdString());
        ShowNotice(CoreMessages::Shown(MissingCharactersNotice(ui->cmdToolType->currentText().toStdString(), missing)));
    }
}

void BannerPanel::cmdToolCopyClick()
{
    PutOnClipboard(clipboardText(ui->txtToolTextR->toPlainText()));
}

void BannerPanel::cmdToolTypeActivated(int index)
{
    if (!systemFontChosen()) {
        m_previousType = index;
        return;
    }
    // Cancelling the first choice leaves the list on the font it showed before.
    if (!chooseSystemFont() && !m_systemFont)
        ui->cmdToolType->setCurrentIndex(m_previousType);
}

bool BannerPanel::systemFontChosen() const
{
    return ui->cmdToolType->currentData().toString() == SystemFontEntry;
}

bool BannerPanel::chooseSystemFont()
{
    std::optional<SystemFontChoice> choice = SystemFontDialog::Ask(this, m_systemFont.value_or(SystemFontChoice{}));
    if (!choice)
        return false;
    m_systemFont = std::move(choice);
    return true;
}

void BannerPanel::convertWithSystemFont(const QString& typed)
{
    if (!m_systemFont && !chooseSystemFont())
        return;
    SystemFontRequest request;
    request.Family = m_systemFont->family.toStdString();
    request.PixelSize = m_systemFont->pixelSize;
    request.Fill = m_systemFont->fill.toStdString();
    request.FillSelf = m_systemFont->fillSelf;
    request.Square = m_systemFont->square;
    SystemFontBanner banner;
    try {
        banner = DrawSystemFontBanner(typed.toStdString(), request);
    } catch (const FormatError& tooLarge) {
        // Too much text for the size answers the user's own input: a notice, and the previous banner stays.
        ShowNotice(CoreMessages::Shown(tooLarge));
        return;
    } catch (...) {
        // A font that cannot be drawn with leaves the box empty, as a font file that cannot be read does.
        ui->txtToolTextR->clear();
        throw;
    }
    QString shown;
    for (const std::string& row : banner.Rows)
        shown += QString::fromStdString(row) + QLatin1Char('\n');
    ui->txtToolTextR->setFont(UiFonts::Terminal());
    ui->txtToolTextR->setPlainText(shown);
    if (!banner.Missing.empty())
        ShowNotice(CoreMessages::Shown(MissingCharactersNotice(request.Family, banner.Missing)));
}

void BannerPanel::addFigletFonts()
{
    const int systemEntry = ui->cmdToolType->findData(SystemFontEntry);
    int at = systemEntry < 0 ? ui->cmdToolType->count() : systemEntry;
    const FigletFontFile* previous = nullptr;
    const std::vector<FigletFontFile> fonts = ListFigletFonts(figletFontFolders());
    for (const FigletFontFile& font : fonts) {
        // The list keeps the folders' order within a name, so the first is the one a lookup by name finds.
        if (previous && previous->Name == font.Name)
            continue;
        previous = &font;
        ui->cmdToolType->insertItem(at, QString::fromStdString(font.Name));
        // The path's own bytes, so a name that is no UTF-8 still opens its file.
        ui->cmdToolType->setItemData(at, QByteArray::fromStdString(font.Path), FigletPathRole);
        ++at;
    }
}

void BannerPanel::convertWithFiglet(const QString& typed, const QByteArray& path)
{
    ui->txtToolTextR->clear();
    FigletSettings settings;
    // The box scrolls sideways, so nothing is wrapped and rows start at the left edge.
    settings.Width = std::numeric_limits<int>::max();
    settings.Alignment = FigletAlignment::Left;
    // Each typed character is looked up by its Unicode code, as the tool looks up the characters of its argument.
    const std::string text = typed.toStdString();
    FigletFont font;
    std::string banner;
    try {
        font = LoadFigletFont(path.toStdString());
        banner = DrawFiglet(font, text, settings);
    } catch (const Error& error) {
        ShowNotice(CoreMessages::Shown(error));
        return;
    }
    ui->txtToolTextR->setFont(UiFonts::Terminal());
    ui->txtToolTextR->setPlainText(QString::fromStdString(banner));
    // A font that ends before its required characters draws none from there on, and characters a font lacks draw
    // nothing: one notice tells both.
    QStringList notices;
    if (font.CutShort)
        notices << CoreMessages::Shown(FigletFontEndNotice(path.toStdString(), *font.CutShort));
    if (const std::vector<std::string> missing = MissingFigletCharacters(font, text); !missing.empty())
        notices << CoreMessages::Shown(MissingCharactersNotice(ui->cmdToolType->currentText().toStdString(), missing));
    if (!notices.isEmpty())
        ShowNotice(notices.join(QLatin1Char('\n')));
}
