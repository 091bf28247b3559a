/*
 * Turns a chosen picture into an HTML page of characters. The constructor copies the Designer
 * widgets into members and routes each button through ErrorGuard::Run, so an exception ends only
 * that handler and shows the error box. A picture arrives by the open dialog or by a drop, and
 * loadChosenImage reads it into m_image, which the size text and the preview then use. A save path
 * is checked against the picture and against an existing file before it is kept. Conversion reads
 * the picture again, reduces it to cells for the chosen column count and writes the page while it
 * drives the progress bar.
 */
#include "forms/ConverterPanel.h"
#include "ui_ConverterPanel.h"

#include "forms/ColorBox.h"
#include "forms/DesktopOpener.h"
#include "forms/ErrorGuard.h"
#include "forms/FileDialogs.h"
#include "forms/Messages.h"
#include "forms/PictureButton.h"
#include "forms/SegmentedProgress.h"
#include "forms/UiFonts.h"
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

using namespace marquetrix;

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
    pnPreview = ui.pnPreview;
    imgPreview = ui.imgPreview;
    labImgSize = ui.labImgSize;
    cmdImgConvert = ui.cmdImgConvert;
    RzBmpButton10 = ui.RzBmpButton10;
    progress1 = ui.progress1;
    pnTemp1 = ui.pnTemp1;
    imgTemp1 = ui.imgTemp1;
    spnColumns = ui.spnColumns;
    // The column count passed to CellsFor comes from this spin box, so it stays within MaxColumns.
    spnColumns->setMaximum(MaxColumns);
    // Captions fit their text in the window's language.
    for (QLabel* caption : {ui.capImgPath, ui.capHtmlPath, ui.capWebTitle, ui.capBackColor, ui.capFontSize, ui.capPt,
                            ui.capCharMode, ui.capCustom})
        caption->adjustSize();
    // The width's caption lines up on the right with the control, in the free space under the check box.
    ui.capColumns->adjustSize();
    // For example, a control at x 200 and a caption 60 wide puts the caption at x 136, which
    // leaves a 4-pixel gap.
    ui.capColumns->move(spnColumns->x() - 4 - ui.capColumns->width(), ui.capColumns->y());

    // Not guarded. showImageSize returns early while no picture path is set, so turning the spin
    // box before any picture is loaded changes nothing.
    connect(spnColumns, &QSpinBox::valueChanged, this, [this] { showImageSize(); });
    connect(cmdImgPath, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { cmdImgPathClick(); }); });
    connect(cmdHtmlPath, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { cmdHtmlPathClick(); }); });
    connect(cmdImgConvert, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { cmdImgConvertClick(); }); });
    connect(RzBmpButton10, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { RzBmpButton10Click(); }); });
}

void ConverterPanel::cmdImgPathClick()
{
    // Cleared first, so a cancelled dialog leaves it empty while txtImgPath keeps the picture
    // already loaded.
    txtOpenFile->clear();
    const std::optional<QString> chosen =
        // The filter of every picture kind we read comes first to view, so that PNG, JPEG and GIF pictures show.
        FileDialogs::Ask(this, {false, QStringLiteral("Open Image"), ImageFileFilters(), 1, QStringLiteral("bmp")});
    if (!chosen)
        return;
    txtOpenFile->setText(*chosen);
    // An accepted dialog can still answer with an empty path, and no picture is read then.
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
    // txtImgPath is set before showImageSize, whose empty-path check would otherwise skip the
    // first picture.
    const QString path = txtOpenFile->text();
    m_image = ReadImageFile(path);
    const int w = m_image.width();
    const int h = m_image.height();
    txtImgPath->setText(path);
    // Shows the start of a long path instead of its end.
    txtImgPath->setCursorPosition(0);
    showImageSize();
    const PreviewPlace fit = FitPreview(w, h);
    imgPreview->setGeometry(fit.Left, fit.Top, fit.Width, fit.Height);
    // The preview is scaled once here rather than at every paint of a possibly huge picture.
    if (fit.Width > 0 && fit.Height > 0)
        imgPreview->setPixmap(
            QPixmap::fromImage(m_image.scaled(fit.Width, fit.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    else
        imgPreview->clear();
}

void ConverterPanel::showImageSize()
{
    // Without a picture path, m_image holds nothing worth measuring.
    if (txtImgPath->text().isEmpty())
        return;
    labImgSize->setText(ImageSizeText(m_image.width(), m_image.height(), spnColumns->value()));
}

void ConverterPanel::cmdHtmlPathClick()
{
    const std::optional<QString> chosen = FileDialogs::Ask(
        this, {true, QStringLiteral("Save Path"), {QStringLiteral("Html File (*.htm)")}, 0, QStringLiteral("htm")});
    // On a cancel or an empty answer, the earlier save path stays.
    if (!chosen || chosen->isEmpty())
        return;
    // The save dialog is told not to warn about existing files, so the replace question is asked
    // here, after the picture check, so that the picture's own path never reaches that question.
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
    // Returns false while no picture is chosen. Otherwise it returns true, after a notice, only
    // when both paths name the same file.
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
    // Checked again because another picture, possibly at the save path, may have been loaded after
    // the save path was chosen.
    if (refuseOverwritingImage(txtHtmlPath->text()))
        return;
    progress1->setValue(0);
    // Read again from txtImgPath, so the page reflects the file as it is now rather than the copy
    // loaded for the preview.
    m_image = ReadImageFile(txtImgPath->text());

    HtmlPageSettings settings;
    settings.Title = EncodeText(txtWebTitle->text());
    settings.FontSize = EncodeText(cmbFontSize->currentText());
    const QColor back = cmbBackColor->color();
    // QColor channels lie in 0–255, so each cast to a byte keeps its value.
    settings.BackColor = Rgb{static_cast<std::uint8_t>(back.red()), static_cast<std::uint8_t>(back.green()),
                             static_cast<std::uint8_t>(back.blue())};
    settings.CharMode = CharModeFromPosition(cmbCharMode->currentIndex());
    settings.UserText = EncodeText(txtCustom->text());
    const QString outPath = txtHtmlPath->text();
    const ImagePixelSource pixels(m_image);
    // The cell grid follows the picture size and the chosen column count; the background colour
    // also goes to the reduction.
    const ReducedSource cells(pixels, CellsFor(m_image.width(), m_image.height(), spnColumns->value()),
                              settings.BackColor);
    try {
        // The callback moves the bar as WriteHtmlPage reports each percentage.
        WriteHtmlPage(cells, settings, outPath, [this](int percent) { progress1->setValue(percent); });
    } catch (...) {
        // A bar left full would tell of a page that was never saved.
        progress1->setValue(0);
        // Rethrown so that ErrorGuard::Run shows the error box for the failed write.
        throw;
    }

    // Reached only after the page was written without an exception.
    if (chkAutoView->isChecked())
        DesktopOpener::OpenFile(outPath);
}

void ConverterPanel::RzBmpButton10Click()
{
    // Only a chosen save path is checked. DesktopOpener shows its own notice when the desktop
    // cannot open the file.
    if (txtHtmlPath->text().isEmpty()) {
        ShowNotice(tr("This function can be carried out only after conversion."));
        return;
    }
    DesktopOpener::OpenFile(txtHtmlPath->text());
}

void ConverterPanel::dragEnterEvent(QDragEnterEvent* event)
{
    // FileDialogs::DroppedFile is non-empty only for exactly one local file, so any other drag is
    // not accepted.
    if (!FileDialogs::DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ConverterPanel::dropEvent(QDropEvent* event)
{
    const QString path = FileDialogs::DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The path is captured by value, and an error in reading the picture becomes the error box.
    ErrorGuard::Run([this, path] { chooseDroppedImage(path); });
}
