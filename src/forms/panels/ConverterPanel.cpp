#include "forms/panels/ConverterPanel.h"
#include "ui_ConverterPanel.h"

#include "forms/desktop/DesktopOpener.h"
#include "forms/dialogs/FileDialogs.h"
#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"
#include "forms/shell/UiFonts.h"
#include "forms/widgets/ColorBox.h"
#include "forms/widgets/PictureButton.h"
#include "forms/widgets/SegmentedProgress.h"
#include "picture/CellReduction.h"
#include "html/ConverterSteps.h"
#include "picture/ImageFile.h"
#include "html/PageFile.h"
#include "text/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSpinBox>

#include <algorithm>

using namespace marquetrix;

namespace {

// The preview of reduced cells: reduced once more to the preview's place where they are larger, then scaled smoothly
// to fill it.
QImage previewImage(const PixelSource& cells, const PreviewPlace& fit)
{
    if (fit.Width <= 0 || fit.Height <= 0 || cells.Width() <= 0 || cells.Height() <= 0)
        return QImage();
    const CellSize size{std::min(fit.Width, cells.Width()), std::min(fit.Height, cells.Height())};
    const ReducedSource reduced(cells, size, Rgb{});
    QImage image(size.Columns, size.Rows, QImage::Format_RGB32);
    for (std::int32_t y = 0; y < size.Rows; ++y) {
        const std::uint32_t* row = reduced.Row(y);
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (std::int32_t x = 0; x < size.Columns; ++x)
            out[x] = row[x] | 0xFF000000u;
    }
    if (image.size() == QSize(fit.Width, fit.Height))
        return image;
    return image.scaled(fit.Width, fit.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

ConverterPanel::ConverterPanel(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::ConverterPanel>())
{
    // The program's window font, which a Designer file cannot name; the controls made next inherit it.
    setFont(UiFonts::Window());
    ui->setupUi(this);
    // The paths are set only by the dialogs: their boxes take the panel's colour, so they do not invite typing.
    for (QLineEdit* path : {ui->txtImgPath, ui->txtHtmlPath}) {
        QPalette look = path->palette();
        look.setColor(QPalette::Base, palette().color(QPalette::Window));
        path->setPalette(look);
    }
    ui->spnColumns->setMaximum(MaxColumns);
    // Captions fit their text in the window's language.
    for (QLabel* caption : {ui->capImgPath, ui->capHtmlPath, ui->capWebTitle, ui->capBackColor, ui->capFontSize,
                            ui->capPt, ui->capCharMode, ui->capCustom})
        caption->adjustSize();
    // The width's caption lines up on the right with the control, in the free space under the check box.
    ui->capColumns->adjustSize();
    ui->capColumns->move(ui->spnColumns->x() - 4 - ui->capColumns->width(), ui->capColumns->y());

    connect(ui->spnColumns, &QSpinBox::valueChanged, this, [this] { showImageSize(); });
    ErrorGuard::Connect(ui->cmdImgPath, &QPushButton::clicked, this, &ConverterPanel::cmdImgPathClick);
    ErrorGuard::Connect(ui->cmdHtmlPath, &QPushButton::clicked, this, &ConverterPanel::cmdHtmlPathClick);
    ErrorGuard::Connect(ui->cmdImgConvert, &QPushButton::clicked, this, &ConverterPanel::cmdImgConvertClick);
    ErrorGuard::Connect(ui->RzBmpButton10, &QPushButton::clicked, this, &ConverterPanel::RzBmpButton10Click);
}

ConverterPanel::~ConverterPanel() = default;

void ConverterPanel::cmdImgPathClick()
{
    ui->txtOpenFile->clear();
    const std::optional<QString> chosen =
        // The filter of every picture kind we read comes first to view, so that PNG, JPEG and GIF pictures show.
        FileDialogs::Ask(this, {false, QStringLiteral("Open Image"), ImageFileFilters(), 1, QStringLiteral("bmp")});
    if (!chosen)
        return;
    ui->txtOpenFile->setText(*chosen);
    if (ui->txtOpenFile->text().isEmpty())
        return;
    loadChosenImage();
}

void ConverterPanel::chooseDroppedImage(const QString& path)
{
    ui->txtOpenFile->setText(path);
    if (!path.isEmpty())
        loadChosenImage();
}

void ConverterPanel::loadChosenImage()
{
    const QString path = ui->txtOpenFile->text();
    // The preview comes from a reduced decode (a JPEG at 1/8, a bitmap or PNG streamed through the box filter), so
    // the panel never holds a large picture whole.
    const QColor back = ui->pnPreview->palette().color(QPalette::Window);
    const OpenedPicture picture =
        OpenPicture(path, PreviewBoxWidth,
                    Rgb{static_cast<std::uint8_t>(back.red()), static_cast<std::uint8_t>(back.green()),
                        static_cast<std::uint8_t>(back.blue())},
                    ImageReaders(PngDecoding::Rows));
    const PreviewPlace fit = FitPreview(picture.Width, picture.Height);
    const QImage preview = previewImage(*picture.Cells, fit);
    m_imageSize = QSize(picture.Width, picture.Height);
    ui->txtImgPath->setText(path);
    ui->txtImgPath->setCursorPosition(0);
    showImageSize();
    ui->imgPreview->setGeometry(fit.Left, fit.Top, fit.Width, fit.Height);
    if (!preview.isNull())
        ui->imgPreview->setPixmap(QPixmap::fromImage(preview));
    else
        ui->imgPreview->clear();
}

void ConverterPanel::showImageSize()
{
    if (ui->txtImgPath->text().isEmpty())
        return;
    ui->labImgSize->setText(ImageSizeText(m_imageSize.width(), m_imageSize.height(), ui->spnColumns->value()));
}

void ConverterPanel::cmdHtmlPathClick()
{
    const std::optional<QString> chosen = FileDialogs::Ask(
        this, {true, QStringLiteral("Save Path"), {QStringLiteral("Html File (*.htm)")}, 0, QStringLiteral("htm")});
    if (!chosen || chosen->isEmpty())
        return;
    if (refuseOverwritingImage(*chosen))
        return;
    if (!MayReplaceFile(*chosen))
        return;
    ui->txtHtmlPath->setText(*chosen);
    ui->txtHtmlPath->setCursorPosition(0);
}

bool ConverterPanel::refuseOverwritingImage(const QString& outPath)
{
    if (ui->txtImgPath->text().isEmpty() || !IsSameFile(ui->txtImgPath->text(), outPath))
        return false;
    ShowNotice(tr("The page cannot replace the picture it is made from. Please choose another file."));
    return true;
}

void ConverterPanel::cmdImgConvertClick()
{
    if (ui->txtImgPath->text().isEmpty()) {
        ShowNotice(tr("Please select an image to convert."));
        return;
    }
    if (ui->txtHtmlPath->text().isEmpty()) {
        ShowNotice(tr("Please select the save path for the HTML file."));
        return;
    }
    if (refuseOverwritingImage(ui->txtHtmlPath->text()))
        return;
    ui->progress1->setValue(0);

    HtmlPageSettings settings;
    settings.Title = EncodeText(ui->txtWebTitle->text());
    settings.FontSize = EncodeText(ui->cmbFontSize->currentText());
    const QColor back = ui->cmbBackColor->color();
    settings.BackColor = Rgb{static_cast<std::uint8_t>(back.red()), static_cast<std::uint8_t>(back.green()),
                             static_cast<std::uint8_t>(back.blue())};
    settings.CharMode = CharModeFromPosition(ui->cmbCharMode->currentIndex());
    settings.UserText = EncodeText(ui->txtCustom->text());
    settings.Random = &Common::Random;
    const QString outPath = ui->txtHtmlPath->text();
    // The picture is streamed as the tool streams it: libpng by rows, so that a large PNG is never held whole.
    const OpenedPicture picture = OpenPicture(ui->txtImgPath->text(), ui->spnColumns->value(), settings.BackColor,
                                              ImageReaders(PngDecoding::Rows));
    m_imageSize = QSize(picture.Width, picture.Height);
    try {
        WriteHtmlPage(*picture.Cells, settings, outPath, [this](int percent) { ui->progress1->setValue(percent); });
    } catch (...) {
        // A bar left full would tell of a page that was never saved.
        ui->progress1->setValue(0);
        throw;
    }

    if (ui->chkAutoView->isChecked())
        DesktopOpener::OpenFile(outPath);
}

void ConverterPanel::RzBmpButton10Click()
{
    if (ui->txtHtmlPath->text().isEmpty()) {
        ShowNotice(tr("This function can be carried out only after conversion."));
        return;
    }
    DesktopOpener::OpenFile(ui->txtHtmlPath->text());
}

void ConverterPanel::dragEnterEvent(QDragEnterEvent* event)
{
    if (!FileDialogs::DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ConverterPanel::dropEvent(QDropEvent* event)
{
    const QString path = FileDialogs::DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    ErrorGuard::Run([this, path] { chooseDroppedImage(path); });
}
