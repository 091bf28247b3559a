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
#include "html/CellReduction.h"
#include "html/ConverterSteps.h"
#include "html/ImageFile.h"
#include "html/PageFile.h"
#include "text/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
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

ConverterPanel::ConverterPanel(QWidget* parent) : QWidget(parent)
{
    // The program's window font, which a Designer file cannot name; the controls made next inherit it.
    setFont(UiFonts::Window());
    Ui::ConverterPanel ui;
    ui.setupUi(this);
    RzGroupBox1 = ui.RzGroupBox1;
    RzGroupBox2 = ui.RzGroupBox2;
    RzGroupBox3 = ui.RzGroupBox3;
    txtImgPath = ui.txtImgPath;
    cmdImgPath = ui.cmdImgPath;
    txtHtmlPath = ui.txtHtmlPath;
    cmdHtmlPath = ui.cmdHtmlPath;
    txtWebTitle = ui.txtWebTitle;
    cmbBackColor = ui.cmbBackColor;
    cmbFontSize = ui.cmbFontSize;
    cmbCharMode = ui.cmbCharMode;
    txtCustom = ui.txtCustom;
    chkAutoView = ui.chkAutoView;
    txtOpenFile = ui.txtOpenFile;
    // The paths are set only by the dialogs: their boxes take the panel's colour, so they do not invite typing.
    for (QLineEdit* path : {txtImgPath, txtHtmlPath}) {
        QPalette look = path->palette();
        look.setColor(QPalette::Base, palette().color(QPalette::Window));
        path->setPalette(look);
    }
    pnPreview = ui.pnPreview;
    imgPreview = ui.imgPreview;
    labImgSize = ui.labImgSize;
    cmdImgConvert = ui.cmdImgConvert;
    RzBmpButton10 = ui.RzBmpButton10;
    progress1 = ui.progress1;
    pnTemp1 = ui.pnTemp1;
    imgTemp1 = ui.imgTemp1;
    spnColumns = ui.spnColumns;
    spnColumns->setMaximum(MaxColumns);
    // Captions fit their text in the window's language.
    for (QLabel* caption : {ui.capImgPath, ui.capHtmlPath, ui.capWebTitle, ui.capBackColor, ui.capFontSize, ui.capPt,
                            ui.capCharMode, ui.capCustom})
        caption->adjustSize();
    // The width's caption lines up on the right with the control, in the free space under the check box.
    ui.capColumns->adjustSize();
    ui.capColumns->move(spnColumns->x() - 4 - ui.capColumns->width(), ui.capColumns->y());

    connect(spnColumns, &QSpinBox::valueChanged, this, [this] { showImageSize(); });
    ErrorGuard::Connect(cmdImgPath, &QPushButton::clicked, this, &ConverterPanel::cmdImgPathClick);
    ErrorGuard::Connect(cmdHtmlPath, &QPushButton::clicked, this, &ConverterPanel::cmdHtmlPathClick);
    ErrorGuard::Connect(cmdImgConvert, &QPushButton::clicked, this, &ConverterPanel::cmdImgConvertClick);
    ErrorGuard::Connect(RzBmpButton10, &QPushButton::clicked, this, &ConverterPanel::RzBmpButton10Click);
}

void ConverterPanel::cmdImgPathClick()
{
    txtOpenFile->clear();
    const std::optional<QString> chosen =
        // The filter of every picture kind we read comes first to view, so that PNG, JPEG and GIF pictures show.
        FileDialogs::Ask(this, {false, QStringLiteral("Open Image"), ImageFileFilters(), 1, QStringLiteral("bmp")});
    if (!chosen)
        return;
    txtOpenFile->setText(*chosen);
    if (txtOpenFile->text().isEmpty())
        return;
    loadChosenImage();
}

void ConverterPanel::chooseDroppedImage(const QString& path)
{
    txtOpenFile->setText(path);
    if (!path.isEmpty())
        loadChosenImage();
}

void ConverterPanel::loadChosenImage()
{
    const QString path = txtOpenFile->text();
    // The preview comes from a reduced decode (a JPEG at 1/8, a bitmap or PNG streamed through the box filter), so
    // the panel never holds a large picture whole.
    const QColor back = pnPreview->palette().color(QPalette::Window);
    const OpenedPicture picture =
        OpenPicture(path, PreviewBoxWidth,
                    Rgb{static_cast<std::uint8_t>(back.red()), static_cast<std::uint8_t>(back.green()),
                        static_cast<std::uint8_t>(back.blue())},
                    ImageReaders(PngDecoding::Rows));
    const PreviewPlace fit = FitPreview(picture.Width, picture.Height);
    const QImage preview = previewImage(*picture.Cells, fit);
    m_imageSize = QSize(picture.Width, picture.Height);
    txtImgPath->setText(path);
    txtImgPath->setCursorPosition(0);
    showImageSize();
    imgPreview->setGeometry(fit.Left, fit.Top, fit.Width, fit.Height);
    if (!preview.isNull())
        imgPreview->setPixmap(QPixmap::fromImage(preview));
    else
        imgPreview->clear();
}

void ConverterPanel::showImageSize()
{
    if (txtImgPath->text().isEmpty())
        return;
    labImgSize->setText(ImageSizeText(m_imageSize.width(), m_imageSize.height(), spnColumns->value()));
}

void ConverterPanel::cmdHtmlPathClick()
{
    const std::optional<QString> chosen = FileDialogs::Ask(
        this, {true, QStringLiteral("Save Path"), {QStringLiteral("Html File (*.htm)")}, 0, QStringLiteral("htm")});
    if (!chosen || chosen->isEmpty())
        return;
    if (refuseOverwritingImage(*chosen))
        return;
    if (QFileInfo::exists(*chosen) &&
        AskConfirm(tr("A file already exists there. Do you really want to replace it?")) == Answer::No)
        return;
    txtHtmlPath->setText(*chosen);
    txtHtmlPath->setCursorPosition(0);
}

bool ConverterPanel::refuseOverwritingImage(const QString& outPath)
{
    if (txtImgPath->text().isEmpty() || !IsSameFile(txtImgPath->text(), outPath))
        return false;
    ShowNotice(tr("The page cannot replace the picture it is made from. Please choose another file."));
    return true;
}

void ConverterPanel::cmdImgConvertClick()
{
    if (txtImgPath->text().isEmpty()) {
        ShowNotice(tr("Please select an image to convert."));
        return;
    }
    if (txtHtmlPath->text().isEmpty()) {
        ShowNotice(tr("Please select the save path for the HTML file."));
        return;
    }
    if (refuseOverwritingImage(txtHtmlPath->text()))
        return;
    progress1->setValue(0);

    HtmlPageSettings settings;
    settings.Title = EncodeText(txtWebTitle->text());
    settings.FontSize = EncodeText(cmbFontSize->currentText());
    const QColor back = cmbBackColor->color();
    settings.BackColor = Rgb{static_cast<std::uint8_t>(back.red()), static_cast<std::uint8_t>(back.green()),
                             static_cast<std::uint8_t>(back.blue())};
    settings.CharMode = CharModeFromPosition(cmbCharMode->currentIndex());
    settings.UserText = EncodeText(txtCustom->text());
    settings.Random = &Common::Random;
    const QString outPath = txtHtmlPath->text();
    // The picture is streamed as the tool streams it: libpng by rows, so that a large PNG is never held whole.
    const OpenedPicture picture =
        OpenPicture(txtImgPath->text(), spnColumns->value(), settings.BackColor, ImageReaders(PngDecoding::Rows));
    m_imageSize = QSize(picture.Width, picture.Height);
    try {
        WriteHtmlPage(*picture.Cells, settings, outPath, [this](int percent) { progress1->setValue(percent); });
    } catch (...) {
        // A bar left full would tell of a page that was never saved.
        progress1->setValue(0);
        throw;
    }

    if (chkAutoView->isChecked())
        DesktopOpener::OpenFile(outPath);
}

void ConverterPanel::RzBmpButton10Click()
{
    if (txtHtmlPath->text().isEmpty()) {
        ShowNotice(tr("This function can be carried out only after conversion."));
        return;
    }
    DesktopOpener::OpenFile(txtHtmlPath->text());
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
