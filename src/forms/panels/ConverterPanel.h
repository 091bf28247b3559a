#pragma once

#include <QSize>
#include <QWidget>

#include <memory>

namespace Ui {
class ConverterPanel;
}

/// The page "图像到HTML": choose a picture and an output file, set the page's options, convert with a progress bar
/// and open the page in the browser.
class ConverterPanel : public QWidget {
    Q_OBJECT
public:
    explicit ConverterPanel(QWidget* parent);
    ~ConverterPanel() override;

    /// "打开": asks for a picture and shows its size and preview.
    void cmdImgPathClick();
    /// "保存": asks for the output file; an existing file needs a Yes.
    void cmdHtmlPathClick();
    /// "转换": writes the page of the chosen picture to the chosen file.
    void cmdImgConvertClick();
    /// "HTML查看": opens the chosen output file.
    void RzBmpButton10Click();

    /// A picture file dropped on the panel counts as a choice in the open dialog.
    void chooseDroppedImage(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void loadChosenImage();
    /// The size text of the picture held, with its size in cells when a width is chosen.
    void showImageSize();
    // Shows a notice and gives true when outPath is the chosen picture itself (also through a link).
    bool refuseOverwritingImage(const QString& outPath);

    /// The controls of ConverterPanel.ui; spnColumns is the page's width in cells, 0 ("原始大小") for the picture's
    /// own width.
    std::unique_ptr<Ui::ConverterPanel> ui;
    /// The size of the picture last opened for the preview or converted.
    QSize m_imageSize;
};
