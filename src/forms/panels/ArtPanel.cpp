#include "forms/panels/ArtPanel.h"
#include "ui_ArtPanel.h"

#include "core/Categories.h"
#include "core/Error.h"
#include "core/OutputFile.h"
#include "core/RegularFile.h"
#include "forms/desktop/Clipboard.h"
#include "forms/dialogs/FileDialogs.h"
#include "forms/dialogs/ItemDialog.h"
#include "forms/desktop/FocusGate.h"
#include "forms/panels/ArtDrawing.h"
#include "forms/shell/Common.h"
#include "forms/shell/CoreMessages.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"
#include "forms/shell/UiFonts.h"
#include "forms/widgets/FocusRing.h"
#include "forms/widgets/PictureButton.h"
#include "picture/ImageFile.h"
#include "art/SymbolMap.h"
#include "html/PageFile.h"
#include "library/LibraryEdits.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

using namespace marquetrix;

namespace {

// The symbols for the settings: those given when they serve them, else a map made for them.
std::shared_ptr<const SymbolMap> symbolsFor(const ArtSettings& settings, std::shared_ptr<const SymbolMap> given)
{
    if (given && given->serves(settings))
        return given;
    return std::make_shared<const SymbolMap>(settings.Symbols, settings.FontFamily);
}

ArtPicture makeArt(const std::string& path, const ArtSettings& settings, const SymbolMap& symbols)
{
    // Row by row: a photograph inflated whole would take more memory than the art is worth.
    return MakeArtFromFile(path, settings, symbols, ImageReaders(PngDecoding::Rows));
}

QColor qcolor(Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

// The grounds of the background list after its first entry, "自动" (the ground follows the inversion).
constexpr Rgb BackgroundColours[] = {{0, 0, 0}, {255, 255, 255}, {48, 48, 48}, {0, 24, 64}, {245, 238, 220}};

/// Sets the ground the art is drawn on: a colour, or nothing for the ground that follows the inversion.
void applyBackground(ArtSettings& settings, const std::optional<QColor>& colour)
{
    if (colour)
        settings.Background = Rgb{static_cast<std::uint8_t>(colour->red()), static_cast<std::uint8_t>(colour->green()),
                                  static_cast<std::uint8_t>(colour->blue())};
    else
        settings.Background.reset();
}

// A picture made smaller by averaging: each pixel the mean of the pixels its area covers. (Qt's smooth scaling would
// hand the parts of a large picture to threads of its own.)
QImage shrinkByAveraging(const QImage& source, QSize size)
{
    const QImage from = source.convertToFormat(QImage::Format_RGB32);
    const int sw = from.width();
    const int sh = from.height();
    const int dw = std::clamp(size.width(), 1, sw);
    const int dh = std::clamp(size.height(), 1, sh);
    QImage out(dw, dh, QImage::Format_RGB32);
    for (int y = 0; y < dh; ++y) {
        const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * sh / dh);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * sh / dh));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < dw; ++x) {
            const int x0 = static_cast<int>(static_cast<std::int64_t>(x) * sw / dw);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * sw / dw));
            std::uint64_t red = 0;
            std::uint64_t green = 0;
            std::uint64_t blue = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const auto* row = reinterpret_cast<const QRgb*>(from.constScanLine(sy));
                for (int sx = x0; sx < x1; ++sx) {
                    red += static_cast<std::uint64_t>(qRed(row[sx]));
                    green += static_cast<std::uint64_t>(qGreen(row[sx]));
                    blue += static_cast<std::uint64_t>(qBlue(row[sx]));
                }
            }
            const auto count = static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
            line[x] = qRgb(static_cast<int>((red + count / 2) / count), static_cast<int>((green + count / 2) / count),
                           static_cast<int>((blue + count / 2) / count));
        }
    }
    return out;
}

// A short pause after a change lets a run of keystrokes in the width box make one preview.
constexpr int PreviewDelayMs = 120;
constexpr std::int32_t PreviewCellLimit = 400 * 500;
// Below this scale a fitted preview is drawn larger and shrunk: ShrinkFactor times the shown size, glyphs at least
// SmallestDrawnPixels high.
constexpr double LegibleScale = 0.75;
constexpr double ShrinkFactor = 3.0;
constexpr int SmallestDrawnPixels = 6;

// The rows the preview shows: a picture far taller than wide gives thousands of rows; the box shows the top of it,
// while copy, save and the gallery take all of it.
std::int32_t shownRows(const ArtPicture& art)
{
    return std::min(art.Rows, std::max<std::int32_t>(1, PreviewCellLimit / art.Columns));
}

// Every row exactly one cell high at the font, so that the cells' grounds meet without seams.
void setDocumentFont(QTextDocument& doc, const QFont& font)
{
    doc.setDefaultFont(font);
    const int rowHeight = ArtDrawing::CellSize(font).height();
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setLineHeight(rowHeight, QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(block);
}

// The preview box's text of the art: a block a row, runs of equal colours in their colours.
std::unique_ptr<QTextDocument> artDocument(const ArtPicture& art, const ArtDrawing::Look& look)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(4);
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc.get());
    const std::int32_t rows = shownRows(art);
    for (std::int32_t y = 0; y < rows; ++y) {
        if (y > 0)
            cursor.insertBlock();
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
                format.setForeground(look.ink);
            }
            cursor.insertText(QString::fromUcs4(run.data(), static_cast<qsizetype>(run.size())), format);
            x = end;
        }
    }
    setDocumentFont(*doc, look.font);
    return doc;
}

// Art and, when a look is given, the preview's text of it, made on a worker and handed to the window's thread. The
// worker owns what it is given: the path, the settings, the look and the symbols, shared read-only.
void makeShown(const std::string& path, const ArtSettings& chosen, std::shared_ptr<const SymbolMap> symbols,
               const ArtDrawing::Look* look, QThread* window, ArtPanel::Made& made)
{
    made.symbols = symbolsFor(chosen, std::move(symbols));
    made.art = std::make_shared<const ArtPicture>(makeArt(path, chosen, *made.symbols));
    if (look != nullptr) {
        made.document = artDocument(*made.art, *look);
        made.document->moveToThread(window);
    }
}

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
    connect(ui->cmbArtDither, &QComboBox::currentIndexChanged, this, [this] { controlsChanged(); });
    connect(ui->cmbArtBackground, &QComboBox::currentIndexChanged, this, [this] { controlsChanged(); });
    connect(ui->chkArtFit, &QCheckBox::toggled, this, [this] { ErrorGuard::Run([this] { paintPreview(); }); });
    connect(ui->spnArtFontSize, &QSpinBox::valueChanged, this, [this] { ErrorGuard::Run([this] { paintPreview(); }); });
    ui->txtArtPreview->viewport()->installEventFilter(this);

    // The keys act only while the panel is in front: a covered panel's gate is closed (see event()).
    m_openKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    m_saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(m_openKey, &QShortcut::activated, this, [this] {
        if (FocusGate::IsOpen(this))
            ErrorGuard::Run([this] { cmdArtPathClick(); });
    });
    connect(m_saveKey, &QShortcut::activated, this, [this] {
        if (FocusGate::IsOpen(this))
            ErrorGuard::Run([this] { cmdArtSaveClick(); });
    });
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
    static constexpr ArtDither dithers[] = {ArtDither::None, ArtDither::Ordered, ArtDither::Diffusion};
    ArtSettings s;
    s.Columns = ui->spnArtWidth->value();
    s.Symbols = symbols[std::clamp(ui->cmbArtSymbols->currentIndex(), 0, 3)];
    s.Colors = colors[std::clamp(ui->cmbArtColors->currentIndex(), 0, 3)];
    s.Invert = ui->chkArtInvert->isChecked();
    s.Dither = dithers[std::clamp(ui->cmbArtDither->currentIndex(), 0, 2)];
    const int ground = ui->cmbArtBackground->currentIndex();
    std::optional<QColor> colour;
    if (ground > 0 && ground <= static_cast<int>(std::size(BackgroundColours)))
        colour = qcolor(BackgroundColours[ground - 1]);
    applyBackground(s, colour);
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
    // Whatever was on its way belongs to the previous picture; it is made again when this one cannot be read.
    const bool wasPending = previewPending();
    ++m_generation;
    m_timer.stop();
    m_again = false;
    Made made;
    try {
        made = makeArtWaiting(local, settings(), true);
    } catch (...) {
        if (wasPending)
            controlsChanged();
        throw;
    }
    m_path = local;
    FileDialogs::Remember(path);
    ui->txtArtPath->setText(path);
    ui->txtArtPath->setCursorPosition(0);
    showArt(std::move(made));
}

ArtPanel::Made ArtPanel::makeArtWaiting(const std::string& path, const ArtSettings& chosen, bool withDocument)
{
    struct Outcome {
        Made made;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    std::optional<ArtDrawing::Look> look;
    if (withDocument)
        look = ArtDrawing::LookOf(chosen, ui->spnArtFontSize->value());
    const std::unique_ptr<QThread> worker(
        QThread::create([outcome, path, chosen, look, symbols = m_symbols, window = thread()] {
            try {
                makeShown(path, chosen, symbols, look ? &*look : nullptr, window, outcome->made);
            } catch (...) {
                outcome->error = std::current_exception();
            }
        }));
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    // The window keeps drawing and answering; the panel itself takes no input until the art is there.
    QWidget* const focused = focusWidget();
    setEnabled(false);
    ++m_waiting;
    updateBusy();
    worker->start();
    loop.exec();
    // The loop also ends when the program quits; the art is still awaited, since the worker uses what it was given.
    worker->wait();
    --m_waiting;
    updateBusy();
    setEnabled(true);
    if (focused != nullptr && isAncestorOf(focused))
        focused->setFocus();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    m_symbols = outcome->made.symbols;
    return std::move(outcome->made);
}

void ArtPanel::updateBusy()
{
    const bool now = busy();
    if (now == m_shownBusy)
        return;
    m_shownBusy = now;
    ui->labArtBusy->setVisible(now);
    if (now)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    Q_EMIT busyChanged(now);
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
    updateBusy();
    const std::uint64_t generation = m_generation;
    // The panel waits for its pool before it goes, so the worker may report to it; the report is dropped when the
    // panel is gone by the time it would arrive.
    const ArtSettings chosen = settings();
    m_pool.start([this, generation, path = m_path, chosen, symbols = m_symbols,
                  look = ArtDrawing::LookOf(chosen, ui->spnArtFontSize->value()), window = thread()] {
        Finished finished;
        finished.generation = generation;
        try {
            makeShown(path, chosen, symbols, &look, window, finished.made);
        } catch (...) {
            finished.error = std::current_exception();
        }
        // Handed over under a lock of its own: the thread checker cannot see Qt's queue of events hand it over.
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
    updateBusy();
    if (finished.made.symbols)
        m_symbols = finished.made.symbols;
    if (finished.generation == m_generation) {
        ErrorGuard::Run([this, &finished] {
            if (finished.error)
                std::rethrow_exception(finished.error);
            if (finished.made.art)
                showArt(std::move(finished.made));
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
    showArt(makeArtWaiting(m_path, settings(), true));
}

void ArtPanel::showArt(Made made)
{
    m_art = std::move(made.art);
    ui->labArtSize->setText(QStringLiteral("%1 × %2").arg(m_art->Columns).arg(m_art->Rows));
    // The box deletes a document of its own when it is replaced; one made here is deleted here.
    QTextDocument* old = ui->txtArtPreview->document();
    const bool ours = old != nullptr && old->parent() == ui->txtArtPreview;
    QTextDocument* doc = made.document.release();
    doc->setParent(ui->txtArtPreview);
    ui->txtArtPreview->setDocument(doc);
    if (ours)
        delete old;
    paintPreview();
    Q_EMIT previewShown();
}

void ArtPanel::paintPreview()
{
    m_fittedCurrent = false;
    const bool fit = ui->chkArtFit->isChecked();
    // Fitted, the drawing shows all of the art and the box never scrolls; at a font size it scrolls.
    ui->txtArtPreview->setHorizontalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    ui->txtArtPreview->setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (!m_art)
        return;
    const ArtDrawing::Look look = previewLook();
    QPalette pal = ui->txtArtPreview->palette();
    pal.setColor(QPalette::Base, look.ground);
    pal.setColor(QPalette::Text, look.ink);
    ui->txtArtPreview->setPalette(pal);
    QTextDocument* doc = ui->txtArtPreview->document();
    if (doc != nullptr && doc->defaultFont() != look.font)
        setDocumentFont(*doc, look.font);
    ui->txtArtPreview->viewport()->update();
}

ArtDrawing::Look ArtPanel::previewLook() const
{
    const ArtSettings chosen = settings();
    ArtDrawing::Look look = ArtDrawing::LookOf(chosen, ui->spnArtFontSize->value());
    // Art in colour fills its cells itself; around them the box stays dark unless a ground was chosen.
    if (m_art && m_art->Coloured && !chosen.Background)
        look.ground = Qt::black;
    return look;
}

const QPixmap& ArtPanel::fittedPreview()
{
    QWidget* box = ui->txtArtPreview->viewport();
    const qreal ratio = box->devicePixelRatioF();
    if (m_fittedCurrent && m_fitted.deviceIndependentSize().toSize() == box->size())
        return m_fitted;
    m_fittedCurrent = true;
    const ArtDrawing::Look look = previewLook();
    m_fitted = QPixmap((QSizeF(box->size()) * ratio).toSize());
    m_fitted.setDevicePixelRatio(ratio);
    m_fitted.fill(look.ground);
    if (!m_art)
        return m_fitted;
    const ArtPicture& art = *m_art;
    const std::int32_t rows = shownRows(art);
    // All of the art in the box, its cells keeping the font's shape however wide it is.
    const QSize cell = ArtDrawing::CellSize(look.font);
    const QSizeF whole(static_cast<qreal>(art.Columns) * cell.width(), static_cast<qreal>(rows) * cell.height());
    const QSizeF room = QSizeF(box->size()) - QSizeF(8, 8);
    if (room.isEmpty())
        return m_fitted;
    const qreal scale = std::min(room.width() / whole.width(), room.height() / whole.height());
    const QRectF target((box->width() - whole.width() * scale) / 2, (box->height() - whole.height() * scale) / 2,
                        whole.width() * scale, whole.height() * scale);
    QPainter painter(&m_fitted);
    if (scale >= LegibleScale) {
        painter.translate(target.topLeft());
        painter.scale(scale, scale);
        ArtDrawing::Draw(painter, art, rows, look);
        return m_fitted;
    }
    // Glyphs a few pixels high drawn straight would be rasterised one by one into stripes; drawn a few times larger
    // and shrunk by averaging, the cells show the tone they stand for.
    ArtDrawing::Look large = look;
    large.font.setPixelSize(std::clamp(static_cast<int>(std::ceil(look.font.pixelSize() * scale * ShrinkFactor)),
                                       SmallestDrawnPixels, look.font.pixelSize()));
    const QSize largeCell = ArtDrawing::CellSize(large.font);
    QImage drawn(art.Columns * largeCell.width(), rows * largeCell.height(), QImage::Format_RGB32);
    if (drawn.isNull())
        return m_fitted;
    {
        QPainter onImage(&drawn);
        ArtDrawing::Draw(onImage, art, rows, large);
    }
    const QSize shrunk = (target.size() * ratio).toSize().expandedTo(QSize(1, 1));
    QImage image = shrinkByAveraging(drawn, shrunk);
    image.setDevicePixelRatio(ratio);
    painter.drawImage(target.topLeft(), image);
    return m_fitted;
}

bool ArtPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->txtArtPreview->viewport() && event->type() == QEvent::Paint && m_art &&
        ui->chkArtFit->isChecked()) {
        QPainter painter(ui->txtArtPreview->viewport());
        painter.drawPixmap(0, 0, fittedPreview());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ArtPanel::event(QEvent* event)
{
    // The focus gate marks the panel with a property when it covers or uncovers it: the keys follow it, so that a
    // covered panel never takes them from the panel in front.
    if (event->type() == QEvent::DynamicPropertyChange && m_openKey != nullptr) {
        m_openKey->setEnabled(FocusGate::IsOpen(this));
        m_saveKey->setEnabled(FocusGate::IsOpen(this));
    }
    return QWidget::event(event);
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
    const std::string text = ArtText(*makeArtWaiting(m_path, mono, false).art);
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
    const QString suffix = coloured ? QStringLiteral("ans") : QStringLiteral("txt");
    const std::optional<QString> chosen = FileDialogs::Ask(
        this, {true,
               tr("保存文本画"),
               {tr("文本文件 (*.txt)"), tr("ANSI 文本 (*.ans)"), tr("网页 (*.html *.htm)"), tr("PNG 图片 (*.png)")},
               coloured ? 1 : 0,
               suffix,
               suggestedName(suffix)});
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;
    if (IsSameFile(ui->txtArtPath->text(), path)) {
        ShowNotice(tr("The text art cannot replace the picture it is made from. Please choose another file."));
        return;
    }
    if (!MayReplaceFile(path))
        return;
    writeArt(path);
}

QString ArtPanel::suggestedName(const QString& suffix) const
{
    const QString base = QFileInfo(ui->txtArtPath->text()).completeBaseName();
    return (base.isEmpty() ? QStringLiteral("art") : base) + QLatin1Char('.') + suffix;
}

void ArtPanel::writeArt(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    std::string bytes;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
        bytes = ArtHtml(*m_art, QFileInfo(ui->txtArtPath->text()).completeBaseName().toStdString());
    } else if (suffix == QLatin1String("ans")) {
        bytes = ArtAnsi(*m_art, settings().Colors);
    } else if (suffix == QLatin1String("png")) {
        const QImage image = ArtDrawing::Image(*m_art, ArtDrawing::LookOf(settings(), ui->spnArtFontSize->value()));
        if (image.isNull()) {
            const QSize size =
                ArtDrawing::ImageSize(*m_art, ArtDrawing::LookOf(settings(), ui->spnArtFontSize->value()).font);
            ShowNotice(tr("文本画的图片会有 %1 × %2 像素，太大，无法保存为 PNG。请减小宽度或字号。")
                           .arg(size.width())
                           .arg(size.height()));
            return;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            throw IoError("Cannot encode the text art as PNG");
        bytes = png.toStdString();
    } else {
        bytes = ArtText(*m_art);
    }
    const std::string local = LocalPath(path);
    RequireRegularFile(local);
    OutputFile file(local);
    file.write(bytes);
    file.commit();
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
