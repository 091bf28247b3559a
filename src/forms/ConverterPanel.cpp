#include "forms/ConverterPanel.h"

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
#include <QMimeData>
#include <QPixmap>
#include <QSpinBox>

using namespace marquetrix;

namespace {

QLabel* addLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

template <typename Widget> Widget* place(Widget* widget, const char* name, QRect geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QLineEdit* addEdit(QWidget* parent, const char* name, QRect geometry, const QString& text = QString())
{
    auto* edit = place(new QLineEdit(text, parent), name, geometry);
    edit->setCursorPosition(0);
    return edit;
}

// The one local file of a drag, or nothing.
QString droppedFile(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().first().isLocalFile())
        return QString();
    return mime->urls().first().toLocalFile();
}

} // namespace

ConverterPanel::ConverterPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnToolPic"));
    resize(529, 401);
    setFont(UiFonts::Window());
    setAcceptDrops(true);

    RzGroupBox1 = place(new QGroupBox(tr("输入选项"), this), "RzGroupBox1", {0, 0, 305, 57});
    addLabel(RzGroupBox1, tr("图像路径:"), 16, 26);
    txtImgPath = addEdit(RzGroupBox1, "txtImgPath", {88, 24, 169, 22});
    txtImgPath->setReadOnly(true);
    cmdImgPath = place(new PictureButton(tr("打开"), {37, 23}, RzGroupBox1), "cmdImgPath", {262, 24, 37, 23});
    cmdImgPath->setCaptionPixelSize(11);

    RzGroupBox2 = place(new QGroupBox(tr("输出选项"), this), "RzGroupBox2", {0, 64, 305, 337});
    addLabel(RzGroupBox2, tr("保存路径:"), 24, 26);
    txtHtmlPath = addEdit(RzGroupBox2, "txtHtmlPath", {88, 24, 169, 22});
    txtHtmlPath->setReadOnly(true);
    cmdHtmlPath = place(new PictureButton(tr("保存"), {37, 23}, RzGroupBox2), "cmdHtmlPath", {262, 24, 37, 23});
    cmdHtmlPath->setCaptionPixelSize(11);
    addLabel(RzGroupBox2, tr("网页标题:"), 25, 58);
    txtWebTitle = addEdit(RzGroupBox2, "txtWebTitle", {88, 56, 169, 22}, QStringLiteral("ASCII Art - By Marquetrix"));
    addLabel(RzGroupBox2, tr("返回颜色:"), 23, 90);
    cmbBackColor = place(new ColorBox(RzGroupBox2), "cmbBackColor", {88, 88, 65, 22});
    cmbBackColor->setColor(Qt::black);
    addLabel(RzGroupBox2, tr("字体大小:"), 31, 122);
    cmbFontSize = place(new QComboBox(RzGroupBox2), "cmbFontSize", {88, 120, 65, 21});
    for (int size = 1; size <= 16; ++size)
        cmbFontSize->addItem(QString::number(size));
    cmbFontSize->setCurrentIndex(5);
    addLabel(RzGroupBox2, QStringLiteral("pt"), 159, 122);
    addLabel(RzGroupBox2, tr("字符模式:"), 21, 154);
    cmbCharMode = place(new QComboBox(RzGroupBox2), "cmbCharMode", {88, 152, 129, 21});
    cmbCharMode->addItems({tr("用户字符"), tr("随机字符"), tr("随机数字")});
    cmbCharMode->setCurrentIndex(0);
    addLabel(RzGroupBox2, tr("自定义文本:"), 8, 186);
    txtCustom = addEdit(RzGroupBox2, "txtCustom", {88, 184, 169, 22}, QStringLiteral("ABRIGHTMOSAIC"));
    chkAutoView = place(new QCheckBox(tr("转换后自动浏览"), RzGroupBox2), "chkAutoView", {88, 216, 193, 17});
    chkAutoView->setChecked(true);
    // The width in cells, in the free space under the check box; its label lines up with the others on the right.
    QLabel* columnsLabel = addLabel(RzGroupBox2, tr("宽度:"), 0, 250);
    columnsLabel->move(84 - columnsLabel->width(), 250);
    spnColumns = place(new QSpinBox(RzGroupBox2), "spnColumns", {88, 248, 97, 22});
    spnColumns->setRange(0, MaxColumns);
    spnColumns->setSpecialValueText(tr("原始大小"));
    spnColumns->setSuffix(tr(" 列"));
    spnColumns->setValue(0);
    txtOpenFile = addEdit(RzGroupBox2, "txtOpenFile", {88, 304, 169, 22});
    txtOpenFile->hide();

    RzGroupBox3 = place(new QGroupBox(tr("图像预览"), this), "RzGroupBox3", {312, 0, 217, 197});
    pnPreview = place(new QFrame(RzGroupBox3), "pnPreview", {8, 24, PreviewBoxWidth, PreviewBoxHeight});
    pnPreview->setFrameStyle(QFrame::Box | QFrame::Plain);
    pnPreview->setLineWidth(1);
    imgPreview = place(new QLabel(pnPreview), "imgPreview", {16, 1, 169, 143});
    imgPreview->setScaledContents(true);
    labImgSize = place(new QLabel(tr("图像大小:"), RzGroupBox3), "labImgSize", {10, 175, 200, 16});

    cmdImgConvert = place(new PictureButton(tr("转换"), {89, 26}, this), "cmdImgConvert", {400, 296, 89, 26});
    RzBmpButton10 = place(new PictureButton(tr("HTML查看"), {89, 26}, this), "RzBmpButton10", {424, 330, 89, 26});
    progress1 = place(new SegmentedProgress(this), "progress1", {322, 376, 201, 23});

    pnTemp1 = place(new QFrame(this), "pnTemp1", {312, 304, 57, 49});
    imgTemp1 = place(new QLabel(pnTemp1), "imgTemp1", {0, 1, 0, 0});
    imgTemp1->hide();
    pnTemp1->hide();

    // Controls the panel holds but never shows or reads.
    place(new QLabel(this), "Label6", {0, 0, 0, 0})->hide();
    place(new QLabel(this), "Label16", {0, 0, 0, 0})->hide();
    place(new QComboBox(this), "RzComboBox1", {0, 0, 0, 0})->hide();
    place(new QCheckBox(this), "RzCheckBox3", {0, 0, 0, 0})->hide();
    place(new PictureButton(QString(), {0, 0}, this), "RzBmpButton9", {0, 0, 0, 0})->hide();

    connect(spnColumns, &QSpinBox::valueChanged, this, [this] { showImageSize(); });
    connect(cmdImgPath, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { cmdImgPathClick(); }); });
    connect(cmdHtmlPath, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { cmdHtmlPathClick(); }); });
    connect(cmdImgConvert, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { cmdImgConvertClick(); }); });
    connect(RzBmpButton10, &QPushButton::clicked, this, [this] { ErrorGuard::Run([this] { RzBmpButton10Click(); }); });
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
    m_image = ReadImageFile(path);
    const int w = m_image.width();
    const int h = m_image.height();
    txtImgPath->setText(path);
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
    if (txtImgPath->text().isEmpty())
        return;
    labImgSize->setText(ImageSizeText(m_image.width(), m_image.height(), spnColumns->value()));
}

void ConverterPanel::cmdHtmlPathClick()
{
    const std::optional<QString> chosen = FileDialogs::Ask(
        this, {true, QStringLiteral("Save Path"), {QStringLiteral("Html File (*.htm)")}, 0, QStringLiteral("htm")});
    if (!chosen || chosen->isEmpty())
        return;
    if (QFileInfo::exists(*chosen) &&
        AskConfirm(tr("A file already exists there. Do you really want to replace it?")) == Answer::No)
        return;
    txtHtmlPath->setText(*chosen);
    txtHtmlPath->setCursorPosition(0);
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
    m_image = ReadImageFile(txtImgPath->text());
    progress1->setValue(0);

    HtmlPageSettings settings;
    settings.Title = EncodeText(txtWebTitle->text());
    settings.FontSize = EncodeText(cmbFontSize->currentText());
    const QColor back = cmbBackColor->color();
    settings.BackColor = Rgb{static_cast<std::uint8_t>(back.red()), static_cast<std::uint8_t>(back.green()),
                             static_cast<std::uint8_t>(back.blue())};
    settings.CharMode = CharModeFromPosition(cmbCharMode->currentIndex());
    settings.UserText = EncodeText(txtCustom->text());
    const QString outPath = txtHtmlPath->text();
    const ImagePixelSource pixels(m_image);
    const ReducedSource cells(pixels, CellsFor(m_image.width(), m_image.height(), spnColumns->value()),
                              settings.BackColor);
    WriteHtmlPage(cells, settings, outPath, [this](int percent) { progress1->setValue(percent); });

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
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ConverterPanel::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    ErrorGuard::Run([this, path] { chooseDroppedImage(path); });
}
