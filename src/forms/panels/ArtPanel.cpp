#include "forms/panels/ArtPanel.h"
#include "ui_ArtPanel.h"

#include "core/Categories.h"
#include "core/Error.h"
#include "core/RegularFile.h"
#include "forms/desktop/Clipboard.h"
#include "forms/dialogs/FileDialogs.h"
#include "forms/dialogs/ItemDialog.h"
#include "forms/shell/Common.h"
#include "forms/shell/CoreMessages.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"
#include "forms/shell/UiFonts.h"
#include "forms/widgets/FocusRing.h"
#include "forms/widgets/PictureButton.h"
#include "picture/ImageFile.h"
#include "html/PageFile.h"
#include "library/LibraryEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QSpinBox>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace marquetrix;

namespace {

// The art is made by one caller at a time: the preview's worker and a click that needs art of its own.
std::mutex& coreLock()
{
    static std::mutex lock;
    return lock;
}

ArtPicture makeArt(const std::string& path, const ArtSettings& settings)
{
    const std::lock_guard<std::mutex> hold(coreLock());
    // Row by row: a photograph inflated whole would take more memory than the art is worth.
    return MakeArtFromFile(path, settings, ImageReaders(PngDecoding::Rows));
}

QColor qcolor(Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

// A short pause after a change lets a run of keystrokes in the width box make one preview.
constexpr int PreviewDelayMs = 120;
constexpr int SmallestPreviewPixels = 4;
constexpr int LargestPreviewPixels = 14;
constexpr std::int32_t PreviewCellLimit = 400 * 500;

const QString PreviewFamily = QStringLiteral("DejaVu Sans Mono");

} // namespace

ArtPanel::ArtPanel(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::ArtPanel>())
{
    // The program's window font, which a Designer file cannot name; the controls made next inherit it.
    setFont(UiFonts::Window());
    ui->setupUi(this);
    FocusRing::Attach(ui->txtArtPreview);

    m_pool.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    m_timer.setInterval(PreviewDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { startPreview(); });

    connect(ui->spnArtWidth, &QSpinBox::valueChanged, this, [this] { controlsChanged(); });
    connect(ui->cmbArtSymbols, &QComboBox::currentIndexChanged, this, [this] { controlsChanged(); });
    connect(ui->cmbArtColors, &QComboBox::currentIndexChanged, this, [this] { controlsChanged(); });
    connect(ui->chkArtInvert, &QCheckBox::toggled, this, [this] { controlsChanged(); });
    connect(ui->cmdArtPath, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { cmdArtPathClick(); }); });
    connect(ui->cmdArtCopy, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { cmdArtCopyClick(); }); });
    connect(ui->cmdArtAdd, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { cmdArtAddClick(); }); });
    connect(ui->cmdArtSave, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { cmdArtSaveClick(); }); });
}

ArtPanel::~ArtPanel()
{
    // A preview still being made must not outlive the panel it reports to.
    m_pool.waitForDone();
}

ArtSettings ArtPanel::settings() const
{
    static constexpr ArtSymbols symbols[] = {ArtSymbols::Ascii, ArtSymbols::Blocks, ArtSymbols::Braille,
                                             ArtSymbols::All};
    static constexpr ArtColors colors[] = {ArtColors::None, ArtColors::Sixteen, ArtColors::TwoFiftySix,
                                           ArtColors::Full};
    ArtSettings s;
    s.Columns = ui->spnArtWidth->value();
    s.Symbols = symbols[std::clamp(ui->cmbArtSymbols->currentIndex(), 0, 3)];
    s.Colors = colors[std::clamp(ui->cmbArtColors->currentIndex(), 0, 3)];
    s.Invert = ui->chkArtInvert->isChecked();
    return s;
}

void ArtPanel::cmdArtPathClick()
{
    const std::optional<QString> chosen =
        FileDialogs::Ask(this, {false, QStringLiteral("Open Image"), ImageFileFilters(), 1, QString()});
    if (!chosen || chosen->isEmpty())
        return;
    choosePicture(*chosen);
}

void ArtPanel::choosePicture(const QString& path)
{
    const std::string local = LocalPath(path);
    auto art = std::make_shared<const ArtPicture>(makeArt(local, settings()));
    m_path = local;
    ui->txtArtPath->setText(path);
    ui->txtArtPath->setCursorPosition(0);
    // Whatever was on its way belongs to the previous picture.
    ++m_generation;
    m_timer.stop();
    m_again = false;
    showArt(std::move(art));
}

void ArtPanel::controlsChanged()
{
    if (m_path.empty())
        return;
    ++m_generation;
    m_timer.start();
}

void ArtPanel::startPreview()
{
    if (m_running) {
        m_again = true;
        return;
    }
    m_running = true;
    m_again = false;
    const std::uint64_t generation = m_generation;
    // The panel waits for its pool before it goes, so the worker may report to it; the report is dropped when the
    // panel is gone by the time it would arrive.
    m_pool.start([this, generation, path = m_path, chosen = settings()] {
        Finished finished{generation, nullptr, nullptr};
        try {
            finished.art = std::make_shared<const ArtPicture>(makeArt(path, chosen));
        } catch (...) {
            finished.error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> hold(m_finishedLock);
            m_finished = std::move(finished);
        }
        QMetaObject::invokeMethod(
            this, [this] { previewMade(); }, Qt::QueuedConnection);
    });
}

void ArtPanel::previewMade()
{
    Finished finished;
    {
        const std::lock_guard<std::mutex> hold(m_finishedLock);
        finished = std::move(m_finished);
    }
    m_running = false;
    if (finished.generation == m_generation) {
        ErrorGuard::Run([this, &finished] {
            if (finished.error)
                std::rethrow_exception(finished.error);
            if (finished.art)
                showArt(std::move(finished.art));
        });
    }
    if (m_again && !m_timer.isActive())
        startPreview();
}

void ArtPanel::settlePreview()
{
    if (!previewPending())
        return;
    // A click right after a change takes the art of the controls as they are now, not the one still on screen.
    m_timer.stop();
    m_again = false;
    ++m_generation;
    showArt(std::make_shared<const ArtPicture>(makeArt(m_path, settings())));
}

void ArtPanel::showArt(std::shared_ptr<const ArtPicture> art)
{
    m_art = std::move(art);
    ui->labArtSize->setText(QStringLiteral("%1 × %2").arg(m_art->Columns).arg(m_art->Rows));
    paintPreview();
    Q_EMIT previewShown();
}

void ArtPanel::paintPreview()
{
    if (!m_art)
        return;
    const ArtPicture& art = *m_art;
    const bool inverted = !art.Coloured && ui->chkArtInvert->isChecked();
    const QColor ground = inverted ? QColor(Qt::white) : QColor(Qt::black);
    const QColor ink = inverted ? QColor(Qt::black) : QColor(0xD0, 0xD0, 0xD0);

    // The largest size at which the whole art fits the box, within what stays legible or recognisable.
    QFont font(PreviewFamily);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const QSizeF room = ui->txtArtPreview->viewport()->size() - QSizeF(8, 8);
    const double across = room.width() / (art.Columns * metrics.horizontalAdvance(QLatin1Char('M')) / 100.0);
    const double down = room.height() / (art.Rows * metrics.height() / 100.0);
    font.setPixelSize(
        std::clamp(static_cast<int>(std::floor(std::min(across, down))), SmallestPreviewPixels, LargestPreviewPixels));
    // Whole-pixel advances and rows of exactly the font's height, so that the cells' grounds meet without seams.
    font.setHintingPreference(QFont::PreferFullHinting);
    const int rowHeight = QFontMetrics(font).height();

    QPalette pal = ui->txtArtPreview->palette();
    pal.setColor(QPalette::Base, ground);
    pal.setColor(QPalette::Text, ink);
    ui->txtArtPreview->setPalette(pal);

    auto* doc = new QTextDocument(ui->txtArtPreview);
    doc->setDefaultFont(font);
    doc->setDocumentMargin(4);
    QTextCursor cursor(doc);
    QTextBlockFormat block;
    block.setLineHeight(rowHeight, QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(block);
    // A picture far taller than wide gives thousands of rows; the box shows the top of it, while copy, save and the
    // gallery take all of it.
    const std::int32_t shownRows = std::min(art.Rows, std::max<std::int32_t>(1, PreviewCellLimit / art.Columns));
    for (std::int32_t y = 0; y < shownRows; ++y) {
        if (y > 0)
            cursor.insertBlock(block);
        std::int32_t x = 0;
        while (x < art.Columns) {
            const ArtCell& first = art.At(x, y);
            std::u32string run;
            std::int32_t end = x;
            while (end < art.Columns && (!art.Coloured || (art.At(end, y).Foreground == first.Foreground &&
                                                           art.At(end, y).Background == first.Background)))
                run += art.At(end++, y).Symbol;
            QTextCharFormat format;
            if (art.Coloured) {
                format.setForeground(qcolor(first.Foreground));
                format.setBackground(qcolor(first.Background));
            } else {
                format.setForeground(ink);
            }
            cursor.insertText(QString::fromUcs4(run.data(), static_cast<qsizetype>(run.size())), format);
            x = end;
        }
    }
    // The box deletes a document of its own when it is replaced; one made here is deleted here.
    QTextDocument* old = ui->txtArtPreview->document();
    const bool ours = old != nullptr && old->parent() == ui->txtArtPreview;
    ui->txtArtPreview->setDocument(doc);
    if (ours)
        delete old;
}

void ArtPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ErrorGuard::Run([this] { paintPreview(); });
}

bool ArtPanel::refuseWithoutPicture()
{
    if (!m_art) {
        ShowNotice(tr("Please select an image first."));
        return true;
    }
    settlePreview();
    return false;
}

void ArtPanel::cmdArtCopyClick()
{
    if (refuseWithoutPicture())
        return;
    PutOnClipboard(QString::fromStdString(ArtText(*m_art)));
}

void ArtPanel::cmdArtAddClick()
{
    if (refuseWithoutPicture())
        return;
    QStringList captions;
    for (const Category& category : Categories())
        captions << QCoreApplication::translate("Categories", category.Caption);
    const std::optional<int> item = ItemDialog::Ask(this, {tr("加入图库"), tr("分类:"), captions, 0});
    if (!item)
        return;
    if (!m_catalogue)
        throw Error("The gallery's catalogue is not open");
    const Category& category = Categories()[static_cast<std::size_t>(*item)];
    // The gallery shows dark letters on a light page, so its picture is drawn for one, whatever the preview shows.
    ArtSettings mono = settings();
    mono.Colors = ArtColors::None;
    mono.Invert = true;
    const std::string text = ArtText(makeArt(m_path, mono));
    AddedPictures added;
    try {
        added = AddPictureText(m_catalogue(), Common::LibraryFolder(), category.Number, text);
    } catch (const FormatError& refusal) {
        ShowNotice(ErrorGuard::BoxText(CoreMessages::Shown(refusal)));
        return;
    } catch (const LibraryBusy& busy) {
        ShowNotice(ErrorGuard::BoxText(CoreMessages::Shown(busy)));
        return;
    }
    ShowNotice(tr("The text art is now picture %1 of \"%2\".").arg(added.First).arg(captions[*item]));
}

void ArtPanel::cmdArtSaveClick()
{
    if (refuseWithoutPicture())
        return;
    const bool coloured = m_art->Coloured;
    const std::optional<QString> chosen =
        FileDialogs::Ask(this, {true,
                                tr("保存文本画"),
                                {tr("文本文件 (*.txt)"), tr("ANSI 文本 (*.ans)"), tr("网页 (*.html *.htm)")},
                                coloured ? 1 : 0,
                                coloured ? QStringLiteral("ans") : QStringLiteral("txt")});
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;
    if (IsSameFile(ui->txtArtPath->text(), path)) {
        ShowNotice(tr("The text art cannot replace the picture it is made from. Please choose another file."));
        return;
    }
    if (!MayReplaceFile(path))
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    std::string bytes;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        bytes = ArtHtml(*m_art, QFileInfo(ui->txtArtPath->text()).completeBaseName().toStdString());
    else if (suffix == QLatin1String("ans"))
        bytes = ArtAnsi(*m_art, settings().Colors);
    else
        bytes = ArtText(*m_art);
    const std::string local = LocalPath(path);
    RequireRegularFile(local);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError("Cannot create \"" + local + "\": " + file.errorString().toStdString());
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit())
        throw IoError("Cannot write \"" + local + "\": " + file.errorString().toStdString());
}

void ArtPanel::dragEnterEvent(QDragEnterEvent* event)
{
    if (!FileDialogs::DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ArtPanel::dropEvent(QDropEvent* event)
{
    const QString path = FileDialogs::DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    ErrorGuard::Run([this, path] { choosePicture(path); });
}
